// Aligned regions of memory from the system, for the host allocator's slab
// chunks and its largest blocks. Natively on Linux they come from the heap in
// a 64-bit process, and in a 32-bit one are mapped pages of their own that
// may be backed by huge pages; on Windows, virtual memory in the system's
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

// Every region starts on a multiple of this; natively on Linux the huge page
// size, Windows regions the allocation unit that VirtualAlloc gives at no cost.
inline constexpr size_t kRegionAlignment = kMappedRegions         ? size_t{2} << 20
                                           : kVirtualAllocRegions ? size_t{64} << 10
                                                                  : size_t{1} << 20;

// What the system keeps beside a region: a region of kRegionAlignment less
// this many bytes leaves room for the next one to start on the next boundary.
inline constexpr size_t kRegionBookkeepingBytes = kMappedRegions && sizeof(void*) == 8 ? 2 * sizeof(size_t) : 0;

struct SystemRegion {
    void* base = nullptr;  // null when the system has no memory left
    bool zeroed = false;   // fresh pages, known to read as zero
};

SystemRegion AcquireSystemRegion(size_t bytes);
// bytes as acquired.
void ReleaseSystemRegion(void* base, size_t bytes);

// For a program that allocates and frees hundreds of megabytes in turn and
// then ends, as a melt in vornsh does: from now on memory that anyone frees
// stays with the process for the next allocation of any size, instead of
// going back to the system and coming again as fresh pages, so the process
// holds its peak until it ends. Only where regions come from the heap of a
// 64-bit process; elsewhere nothing changes.
void KeepFreedMemory();

}  // namespace vornhost
