// The host allocator's own regions: slab chunks and its largest blocks. Each
// region starts with a header on a kRegionAlignment boundary, and a map of
// those boundaries tells a block inside a region from one of malloc's by its
// address alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/scene/SystemMemory.h"

namespace vornhost {

inline constexpr uint32_t kLargeBlockRegion = UINT32_MAX;
// A slab chunk that holds records of any size written one after another.
inline constexpr uint32_t kRunChunk = UINT32_MAX - 1;

struct RegionHeader {
    size_t bytes;        // as acquired, this header included
    uint32_t sizeClass;  // the slab class of a chunk, or kLargeBlockRegion
    bool zeroed;         // the payload read as zero when acquired
    // Slab chunks only (SlabBlocks.cpp): the list the chunk is on, its freed
    // blocks, its blocks not handed out yet and the count of those in use.
    RegionHeader* previousChunk;
    RegionHeader* nextChunk;
    void* freeBlocks;
    char* unused;
    uint32_t liveBlocks;
};

// The payload starts this far into the region, aligned for any host record.
inline constexpr size_t kRegionHeaderBytes = 64;
static_assert(sizeof(RegionHeader) <= kRegionHeaderBytes);

// A region of at least bytes, header included, with its header filled in;
// null when the system has no memory left.
RegionHeader* AcquireRegion(size_t bytes, uint32_t sizeClass);
void ReleaseRegion(RegionHeader* region);

// The region whose first kRegionAlignment bytes hold address; null for an
// address outside every region. The payload of a region of
// kRegionAlignment bytes, and the first bytes of any other, lie there.
RegionHeader* FindRegion(const void* address);

inline char* RegionPayload(RegionHeader* region) { return reinterpret_cast<char*>(region) + kRegionHeaderBytes; }

}  // namespace vornhost
