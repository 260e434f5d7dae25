// The host's memory: every block that the host hands out or takes over (arrays,
// faces, corner arrays) comes from here and goes back here. Small blocks come
// from size-class slabs (SlabBlocks.h), blocks of megabytes natively from
// regions of their own (MappedBlocks.h), the rest from malloc. What it keeps
// for reuse goes back with GiveBackKeptMemory (KeptMemory.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/scene/SlabBlocks.h"
#include "tsxapi/TsxRecords.h"

namespace vornhost {

// The host's own face record. Extensions see only the leading FaceRecord; the
// host keeps its bookkeeping behind it.
struct HostFace {
    FaceRecord record;
    uint32_t hostFlags;
};
static_assert(offsetof(HostFace, record) == 0);

// Blocks of size 0 are real, distinct blocks; a failed allocation gives null.
void* Allocate(size_t size);
// Inline for small blocks with no allocation gate: an extension asks for a
// corner array and a face per face it makes, millions of times.
inline void* AllocateZeroed(size_t count, size_t size);
void* Reallocate(void* block, size_t size);
void Release(void* block);  // null is ignored

// Blocks written one after another, as a copy writes a mesh's faces or its
// corner arrays: packed in order in memory (SlabRun) where they fit a chunk.
// Each is released with Release and asked of the allocation gate like any other.
class RecordRun {
public:
    // Like Allocate, but not for size 0. Inline for the records a run holds.
    void* Allocate(size_t size);

private:
    void* AllocateElsewhere(size_t size);

    SlabRun run_;
};

// Blocks released many at a time, with the effects of Release one by one in
// the same order: the records of a run chunk are counted out together, and a
// chunk goes back at the very record that empties it. Keeps counts of two
// chunks at a time, as a mesh's faces and corner arrays come from two runs.
// Until Finish (or the end of its life) the chunks' own counts are behind.
class BlockRelease {
public:
    BlockRelease() = default;
    BlockRelease(const BlockRelease&) = delete;
    BlockRelease& operator=(const BlockRelease&) = delete;
    ~BlockRelease() { Finish(); }

    // null is ignored.
    void Release(void* block);
    // The face's corner array, then the face; null is ignored.
    void ReleaseFace(FaceRecord* face) {
        if (face == nullptr) return;
        Release(face->corners);
        Release(face);
    }
    void Finish();

private:
    struct Held {
        uintptr_t chunk = 1;  // no chunk starts there
        uint32_t records = 0;
    };

    void Empty(Held& held);
    void ReleaseElsewhere(void* block);

    Held held_[2];
    size_t next_ = 0;  // the one used longest ago
};

// The first count records of run handed out as the host's blocks, counted
// live and released with Release.
void SettlePlacedRun(PlacedRun& run, size_t count);

// How many of wanted allocations in a row the allocation gate lets through:
// it is asked as wanted allocations would ask it, up to the first refusal.
size_t GrantedAllocations(size_t wanted);

// A zeroed face: no corners, material 0.
FaceRecord* AllocateFace();
// Releases the face and its corner array.
void ReleaseFace(FaceRecord* face);
// A new face with the same fields, its own copy of the first cornerCount corners
// (none when cornerCount is 0 or less) and cleared host bookkeeping. Throws
// std::bad_alloc when memory runs out.
FaceRecord* CloneFace(const FaceRecord& face);

inline HostFace& HostPart(FaceRecord* face) { return *reinterpret_cast<HostFace*>(face); }

// Blocks handed out and not yet released, to check that owners free what they own.
size_t LiveBlockCount();

// Asked before every allocation, reallocation included; true fails it with
// null, as a host out of memory would (fault injection). Null removes it.
using AllocationGate = bool (*)();
void SetAllocationGate(AllocationGate gate);

namespace detail {
// The host runs on one thread, so a plain counter suffices.
extern size_t liveBlocks;
extern AllocationGate allocationGate;
void* AllocateZeroedElsewhere(size_t count, size_t size);
}  // namespace detail

inline void* AllocateZeroed(size_t count, size_t size) {
    // Both at most kLargestSlabBlock, so the product cannot wrap.
    if (detail::allocationGate != nullptr || count > kLargestSlabBlock || size > kLargestSlabBlock ||
        count * size > kLargestSlabBlock)
        return detail::AllocateZeroedElsewhere(count, size);
    void* block = AllocateSlabBlock(count * size, true);
    if (block != nullptr) ++detail::liveBlocks;
    return block;
}

inline void BlockRelease::Release(void* block) {
    if (block == nullptr) return;
    const uintptr_t chunk = reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kRegionAlignment - 1};
    for (size_t h = 0; h < 2; ++h) {
        Held& held = held_[h];
        if (held.chunk != chunk) continue;
        next_ = h ^ 1;
        --detail::liveBlocks;
        if (++held.records == reinterpret_cast<RegionHeader*>(chunk)->liveBlocks) Empty(held);
        return;
    }
    ReleaseElsewhere(block);
}

inline void* RecordRun::Allocate(size_t size) {
    if (detail::allocationGate != nullptr || size > kLargestRunRecord) return AllocateElsewhere(size);
    void* record = run_.Allocate(size);
    if (record != nullptr) ++detail::liveBlocks;
    return record;
}

}  // namespace vornhost
