#include "host/scene/AdjacencyCarry.h"

#include <atomic>
#include <cstdint>

#include "parallel/PoolRanges.h"

namespace vornhost {

namespace {

// What a range of the copy's faces holds against the source's.
struct RangeHolds {
    bool sameFaces = true;  // null alike, equal corner counts and vertex indices
    bool allZero = true;    // every adjacentFace is 0
    bool allHeld = true;    // every adjacentFace is the source's
};

RangeHolds Compare(const FaceRecord* const* from, const FaceRecord* const* to, int begin, int end,
                   const std::atomic<bool>& differs) {
    RangeHolds holds;
    for (int f = begin; f < end; ++f) {
        const FaceRecord* source = from[f];
        const FaceRecord* target = to[f];
        if ((source == nullptr) != (target == nullptr)) return {false, false, false};
        if (source == nullptr) continue;
        if (source->cornerCount != target->cornerCount) return {false, false, false};
        for (int c = 0; c < source->cornerCount; ++c) {
            const CornerRecord& in = source->corners[c];
            const CornerRecord& out = target->corners[c];
            if (out.vertexIndex != in.vertexIndex) return {false, false, false};
            holds.allZero = holds.allZero && out.adjacentFace == 0;
            holds.allHeld = holds.allHeld && out.adjacentFace == in.adjacentFace;
            if (!holds.allZero && !holds.allHeld) return holds;
        }
        // Another range's mismatch makes the rest of this one moot.
        if (differs.load(std::memory_order_relaxed)) return holds;
    }
    return holds;
}

void CopyAdjacency(const FaceRecord* const* from, FaceRecord* const* to, int begin, int end) {
    for (int f = begin; f < end; ++f) {
        const FaceRecord* source = from[f];
        if (source == nullptr) continue;
        for (int c = 0; c < source->cornerCount; ++c) to[f]->corners[c].adjacentFace = source->corners[c].adjacentFace;
    }
}

constexpr int64_t kFacesPerRange = 16384;

}  // namespace

// Compared first and written only after, so that a copy that holds the
// values already is never written (its pages stay clean) and one that
// differs is left untouched.
CarriedAdjacency CarryAdjacency(const FaceRecord* const* from, int fromCount, FaceRecord* const* to, int toCount,
                                WorkerPool* workers) {
    if (fromCount != toCount || from == nullptr || to == nullptr) return CarriedAdjacency::NotCarried;
    std::atomic<bool> allZero{true};
    std::atomic<bool> allHeld{true};
    std::atomic<bool> differs{false};
    ForEachRange(workers, fromCount, kFacesPerRange, [&](int64_t begin, int64_t end) {
        const RangeHolds holds = Compare(from, to, static_cast<int>(begin), static_cast<int>(end), differs);
        if (!holds.allZero) allZero.store(false, std::memory_order_relaxed);
        if (!holds.allHeld) allHeld.store(false, std::memory_order_relaxed);
        if (!holds.sameFaces || (!holds.allZero && !holds.allHeld)) differs.store(true, std::memory_order_relaxed);
    });
    if (differs.load() || (!allZero.load() && !allHeld.load())) return CarriedAdjacency::NotCarried;
    if (allHeld.load()) return CarriedAdjacency::AlreadyHeld;
    ForEachRange(workers, fromCount, kFacesPerRange, [&](int64_t begin, int64_t end) {
        CopyAdjacency(from, to, static_cast<int>(begin), static_cast<int>(end));
    });
    return CarriedAdjacency::OverZeros;
}

void ZeroAdjacency(FaceRecord* const* faces, int faceCount) {
    for (int f = 0; f < faceCount; ++f) {
        FaceRecord* face = faces[f];
        if (face == nullptr) continue;
        for (int c = 0; c < face->cornerCount; ++c) face->corners[c].adjacentFace = 0;
    }
}

}  // namespace vornhost
