/*
 * Serves the host's blocks from three sources chosen by size, and on release finds the source
 * again from the block's address. Allocations ask the gate first and count a block live only once
 * it exists; releases count it out before it goes back. Face records and batched releases build on
 * the same counting, so allocation and release must stay paired for the live count to hold.
 */
#include "host/scene/HostAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/MappedBlocks.h"
#include "host/scene/SlabBlocks.h"

namespace vornhost {

size_t detail::liveBlocks = 0;
AllocationGate detail::allocationGate = nullptr;

namespace {

using detail::allocationGate;
using detail::liveBlocks;

bool AllocationRefused() { return allocationGate != nullptr && allocationGate(); }

// Neither asks the gate nor counts, so callers do both. Size 0 falls to the slabs; sizes between
// the slab and region limits go to malloc, as do larger ones where kMappedRegions is false.
void* NewBlock(size_t size, bool zeroed) {
    if (size <= kLargestSlabBlock) return AllocateSlabBlock(size, zeroed);
    if (kMappedRegions && size >= kSmallestMappedBlock) return AllocateMappedBlock(size, zeroed);
    return zeroed ? std::calloc(1, size) : std::malloc(size);
}

void* Counted(void* block) {
    if (block != nullptr) ++liveBlocks;
    return block;
}

// The bytes a block of a region holds, at least.
size_t UsableBytes(const void* block, const RegionHeader& region) {
    return region.sizeClass == kLargeBlockRegion ? region.bytes - kRegionHeaderBytes : SlabBlockBytes(block, region);
}

// block of region (null for malloc's), counted out already.
void ReleaseIn(void* block, RegionHeader* region) {
    if (region == nullptr) {
        std::free(block);
    } else if (region->sizeClass == kLargeBlockRegion) {
        ReleaseMappedBlock(region);
    } else {
        ReleaseSlabBlock(block, *region);
    }
}

}  // namespace

void* Allocate(size_t size) { return AllocationRefused() ? nullptr : Counted(NewBlock(size, false)); }

void* detail::AllocateZeroedElsewhere(size_t count, size_t size) {
    if (AllocationRefused()) return nullptr;
    // Keeps the product below from wrapping: with 64-bit sizes, 2^61 items of 16 bytes exceed the
    // limit of 2^60 - 1 and give null, where the product would wrap to 0.
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return nullptr;
    return Counted(NewBlock(count * size, true));
}

void* Reallocate(void* block, size_t size) {
    if (block == nullptr) return Allocate(size);
    if (AllocationRefused()) return nullptr;
    // On failure the old block stays valid and counted.
    const RegionHeader* region = FindRegion(block);
    // malloc(0) may give null; one byte keeps the block.
    if (region == nullptr) return std::realloc(block, std::max<size_t>(size, 1));
    if (region->sizeClass != kLargeBlockRegion && FitsSlabClass(size, *region)) return block;
    // NewBlock rather than Allocate, since the gate has already been asked for this request.
    void* moved = NewBlock(size, false);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(size, UsableBytes(block, *region)));
    // Balances the decrement in Release, so the count ends where it began.
    ++liveBlocks;
    Release(block);
    return moved;
}

void Release(void* block) {
    if (block == nullptr) return;
    --liveBlocks;
    ReleaseIn(block, FindRegion(block));
}

void BlockRelease::Empty(Held& held) {
    ReleaseRunRecords(*reinterpret_cast<RegionHeader*>(held.chunk), held.records);
    // The chunk may have gone back, so its old address must not match a later block.
    held = Held{};
}

void BlockRelease::ReleaseElsewhere(void* block) {
    --liveBlocks;
    RegionHeader* region = FindRegion(block);
    if (region == nullptr || region->sizeClass != kRunChunk) {
        ReleaseIn(block, region);
        return;
    }
    Held& held = held_[next_];
    next_ ^= 1;
    // Short of the chunk's count, so this leaves the chunk as it is.
    if (held.records != 0) ReleaseRunRecords(*reinterpret_cast<RegionHeader*>(held.chunk), held.records);
    held = Held{reinterpret_cast<uintptr_t>(region), 1};
    // The inline Release compares counts only for a chunk already held, so a chunk whose sole live
    // record is this one must be emptied here.
    if (region->liveBlocks == 1) Empty(held);
}

void BlockRelease::Finish() {
    for (Held& held : held_) {
        if (held.records != 0) Empty(held);
    }
}

void SettlePlacedRun(PlacedRun& run, size_t count) {
    run.Settle(count);
    liveBlocks += count;
}

size_t GrantedAllocations(size_t wanted) {
    if (allocationGate == nullptr) return wanted;
    // The refused request is asked too: if the gate refuses the third of five, it is called three
    // times and the result is 2.
    size_t granted = 0;
    while (granted < wanted && !allocationGate()) ++granted;
    return granted;
}

void* RecordRun::AllocateElsewhere(size_t size) {
    if (AllocationRefused()) return nullptr;
    return Counted(size <= kLargestRunRecord ? run_.Allocate(size) : NewBlock(size, false));
}

FaceRecord* AllocateFace() {
    auto* face = static_cast<HostFace*>(AllocateZeroed(1, sizeof(HostFace)));
    return face == nullptr ? nullptr : &face->record;
}

void ReleaseFace(FaceRecord* face) {
    if (face == nullptr) return;
    Release(face->corners);
    Release(&HostPart(face));
}

FaceRecord* CloneFace(const FaceRecord& face) {
    // Every field is written below, so the block needs no zeroing first.
    auto* copy = static_cast<HostFace*>(Allocate(sizeof(HostFace)));
    if (copy == nullptr) throw std::bad_alloc();
    *copy = HostFace{face, 0};
    // The struct copy brought the source's pointer, which a copy without corners would otherwise
    // keep and release a second time.
    copy->record.corners = nullptr;
    if (face.cornerCount > 0) {
        const size_t bytes = sizeof(CornerRecord) * static_cast<size_t>(face.cornerCount);
        copy->record.corners = static_cast<CornerRecord*>(Allocate(bytes));
        if (copy->record.corners == nullptr) {
            // corners is null here, so this releases just the face.
            ReleaseFace(&copy->record);
            throw std::bad_alloc();
        }
        std::memcpy(copy->record.corners, face.corners, bytes);
    }
    return &copy->record;
}

size_t LiveBlockCount() { return liveBlocks; }

void SetAllocationGate(AllocationGate gate) { allocationGate = gate; }

}  // namespace vornhost
