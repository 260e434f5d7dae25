// Aligned regions of memory straight from the system, for the host allocator's
// slab chunks and its largest blocks. Natively on Linux they are mapped pages
// that may be backed by huge pages; on Windows, virtual memory in the system's
// own 64 KB allocation units, which no alignment of a malloc'd block could
// match without doubling the address space each region takes; elsewhere, and
// under AddressSanitizer (whose leak checker must see inside them), they come
// from aligned operator new.
#pragma once

#include <cstddef>

#include "host/scene/MemoryPoisoning.h"

namespace vornhost {

#if defined(__linux__) && !defined(VORNHOST_ASAN)
inline constexpr bool kMappedRegions = true;
#else
inline constexpr bool kMappedRegions = false;
#endif

#if defined(_WIN32)
inline constexpr bool kVirtualAllocRegions = true;
#else
inline constexpr bool kVirtualAllocRegions = false;
#endif

// Every region starts on a multiple of this; mapped regions align to the huge
// page size so that the kernel can back them with huge pages, Windows regions
// to the allocation unit that VirtualAlloc gives at no cost.
inline constexpr size_t kRegionAlignment = kMappedRegions         ? size_t{2} << 20
                                           : kVirtualAllocRegions ? size_t{64} << 10
                                                                  : size_t{1} << 20;

struct SystemRegion {
    void* base = nullptr;  // null when the system has no memory left
    bool zeroed = false;   // fresh pages, known to read as zero
};

SystemRegion AcquireSystemRegion(size_t bytes);
// bytes as acquired.
void ReleaseSystemRegion(void* base, size_t bytes);

}  // namespace vornhost
