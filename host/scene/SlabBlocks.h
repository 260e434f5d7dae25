// Small blocks by size class. Each class carves chunks (one region each) into
// equal blocks and keeps each chunk's freed blocks on a list for reuse, so
// that a mesh of millions of faces and corner arrays costs no malloc per
// block, and allocating or freeing one takes constant time. A chunk whose
// blocks are all free again can serve any class; natively chunks are kept
// for reuse once taken from the system, a 32-bit process keeps only a few.
#pragma once

#include <cstddef>

#include "host/scene/AllocatorRegions.h"

namespace vornhost {

// Classes step by 8 bytes, so blocks are 8-byte aligned (16-byte aligned
// where the class size is a multiple of 16), as the 32-bit host's are.
inline constexpr size_t kLargestSlabBlock = 256;

// A block of at least size bytes (size at most kLargestSlabBlock), zero-filled
// if asked; null when the system has no memory left.
void* AllocateSlabBlock(size_t size, bool zeroed);
// block from AllocateSlabBlock; chunk is its FindRegion.
void ReleaseSlabBlock(void* block, RegionHeader& chunk);

// The bytes that a block of the chunk holds.
size_t SlabBlockBytes(const RegionHeader& chunk);
// Whether a block of size bytes would come from the chunk's class.
bool FitsSlabClass(size_t size, const RegionHeader& chunk);

}  // namespace vornhost
