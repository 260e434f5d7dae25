// Blocks of megabytes, each in a region of its own, natively on Linux
// (SystemMemory.h). A few freed regions are kept for the next
// blocks of about their size: rewriting pages already mapped costs less than
// mapping and zeroing fresh ones, and a mesh that is copied, replaced or
// subdivided again asks for arrays of the sizes it just gave back.
#pragma once

#include <cstddef>

#include "host/scene/AllocatorRegions.h"

namespace vornhost {

// Smaller blocks gain nothing from a region of their own.
inline constexpr size_t kSmallestMappedBlock = kRegionAlignment;

// A block of size bytes (at least kSmallestMappedBlock), zero-filled if
// asked; null when the system has no memory left.
void* AllocateMappedBlock(size_t size, bool zeroed);
// region holds a block from AllocateMappedBlock.
void ReleaseMappedBlock(RegionHeader* region);

// Gives the regions kept for reuse back to the system.
void ReleaseKeptMappedBlocks();

}  // namespace vornhost
