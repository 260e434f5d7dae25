#include <algorithm>
#include <atomic>
#include <thread>

#include "bridge/tsxTypes.h"
#include "mesh/MeltCore.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeterPosition.h"
#include "mesh/SmoothVertex.h"
#include "mesh/SmoothingWeight.h"
#include "parallel/PoolRanges.h"

namespace {

// Calls smooth with the weight in the narrowest type that keeps its products exact.
template <typename Smooth>
void WithWeight(long double weight, const Smooth& smooth) {
    if (IsFloatWeight(weight)) {
        smooth(static_cast<double>(static_cast<float>(weight)));
    } else {
        smooth(weight);
    }
}

}  // namespace

bool TMeltCore::SmoothingPass(bool passFollows) {
    using namespace tsx;
    FSource = tsxGetCurrentSelection();
    if (!CheckPolyhedron(FSource)) return false;
    // A host that cannot copy leaves the handle as it was.
    FTarget = 0;
    tsxGNodeCopy(FSource, &FTarget);
    if (FTarget == 0) ThrowOutOfMemory("the copy of the mesh for a smoothing pass");
    tsxPolyhComputeFaceAdjacency(FSource);
    const Vec3f* src = tsxPolyhGetVxArray(FSource);
    Vec3f* dst = tsxPolyhGetVxArray(FTarget);
    const int32_t count = tsxPolyhGetNbrVxs(FSource);
    try {
        // Like the vertex arrays, the input's faces are asked for once per
        // pass; one look serves every ring.
        AskRingFaces();
        const bool holdBorders = KeepBordersWanted();
        PrepareRings(count, holdBorders, passFollows);
        SmoothVertices(src, dst, count, SmoothingWeight(TensionPercent()), holdBorders);
    } catch (...) {
        // The copy never entered the scene.
        tsxSobjDelete(FTarget);
        FTarget = 0;
        throw;
    }

    tsxPolyhMarkTopologyChange(FTarget);
    tsxSceneAddObject(FTarget, 1);
    RegisterAddedObject(FTarget);
    FLastResult = FTarget;
    FRingsFollow = FTarget;
    // An object of the user's own, selected again in the host, stays.
    if (FAddedObjects.erase(FSource) != 0) tsxSobjDelete(FSource);
    return true;
}

// Every vertex moves towards its ring (SmoothVertex.h), reading only the
// input's positions; a cancel leaves vertex i and those after it as the
// copy has them.
void TMeltCore::SmoothVertices(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders) {
    if (PassPumpRate() == PumpRate::EveryRingEntry) {
        SmoothPumpingEveryEntry(src, dst, count, weight, holdBorders);
    } else if (Shares(FWorkers)) {
        SmoothOnWorkers(src, dst, count, weight, holdBorders);
    } else {
        SmoothPumpingEveryVertex(src, dst, count, weight, holdBorders);
    }
}

void TMeltCore::SmoothPumpingEveryEntry(const Vec3f* src, Vec3f* dst, int32_t count, long double weight,
                                        bool holdBorders) {
    for (int32_t i = 0; i < count; ++i) {
        Progress(i, count);
        if (holdBorders && FBorders.Contains(i)) continue;

        VertexSums sums = WeightedStart(weight, src[i]);
        const RingView ring = RingOf(i);
        for (int32_t k = 0; k < ring.count; ++k) {
            PumpMessages();
            if (FCancelRequested) return;
            const int32_t r = ring.entries[k];
            if (r != i) AddNeighbour(sums, src[r]);
        }
        WriteSmoothed(sums, dst[i]);
    }
}

// A cancel noticed anywhere in vertex i's ring leaves i and the later
// vertices unwritten, so one look before the ring has the same effect.
void TMeltCore::SmoothPumpingEveryVertex(const Vec3f* src, Vec3f* dst, int32_t count, long double weight,
                                         bool holdBorders) {
    WithWeight(weight, [&](auto w) {
        int32_t nextStep = 0;
        for (int32_t i = 0; i < count; ++i) {
            if (i == nextStep) {
                Progress(i, count);
                nextStep = static_cast<int32_t>(NextMeterStep(i, count));
            }
            PumpMessages();
            if (FCancelRequested) return;
            if (holdBorders && FBorders.Contains(i)) continue;
            const RingView ring = RingOf(i);
            SmoothVertex(i, ring.entries, ring.count, src, dst, w);
        }
    });
}

// Every thread takes blocks of consecutive vertices, in increasing order.
// This thread alone reports progress and handles input, at vertex 0 and at
// each vertex of its own blocks, and a cancel it notices stops the others at
// their next vertex. Where they stopped differs from run to run; the
// vertices written at or after the first of those stops go back to the
// input's positions, which the copy started with, so the copy ends as the
// one-thread pass cancelled at that vertex leaves it.
void TMeltCore::SmoothOnWorkers(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders) {
    if (count <= 0) return;
    Progress(0, count);
    PumpMessages();
    if (FCancelRequested) return;

    constexpr int32_t kBlock = 512;
    const int32_t blocks = static_cast<int32_t>((int64_t{count} + kBlock - 1) / kBlock);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int32_t> nextBlock{0};
    std::atomic<bool> cancelled{false};
    // Per block: the first vertex left unwritten, or the block's end.
    std::vector<int32_t> stoppedAt(static_cast<std::size_t>(blocks));
    const BorderVertices* held = holdBorders ? &FBorders : nullptr;

    // One run of blocks per thread. The others wait until this one has taken
    // its first block, for it might otherwise find them all taken, leaving
    // input unhandled and the progress line still for the whole pass; each
    // waiting thread holds one run, so one is always left for this thread.
    std::atomic<bool> callerStarted{false};
    int32_t nextStep = static_cast<int32_t>(NextMeterStep(0, count));
    WithWeight(weight, [&](auto w) {
        FWorkers->ForEachChunk(FWorkers->Threads(), [&](int64_t) {
            const bool pumps = std::this_thread::get_id() == caller;
            if (!pumps) {
                while (!callerStarted.load(std::memory_order_acquire)) std::this_thread::yield();
            }
            for (;;) {
                const int32_t b = nextBlock.fetch_add(1, std::memory_order_relaxed);
                if (pumps) callerStarted.store(true, std::memory_order_release);
                if (b >= blocks) return;
                const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{b + 1} * kBlock, count));
                int32_t i = b * kBlock;
                for (; i < end; ++i) {
                    if (pumps && i != 0) {
                        if (i >= nextStep) {
                            Progress(i, count);
                            nextStep = static_cast<int32_t>(NextMeterStep(i, count));
                        }
                        PumpMessages();
                        if (FCancelRequested) cancelled.store(true, std::memory_order_relaxed);
                    }
                    if (cancelled.load(std::memory_order_relaxed)) break;
                    if (held != nullptr && held->Contains(i)) continue;
                    SmoothVertex(i, FRings.Ring(i), FRings.RingCount(i), src, dst, w);
                }
                stoppedAt[static_cast<std::size_t>(b)] = i;
            }
        });
    });
    if (!cancelled.load()) return;

    int32_t first = count;
    for (int32_t b = 0; b < blocks; ++b) {
        const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{b + 1} * kBlock, count));
        if (stoppedAt[static_cast<std::size_t>(b)] < end)
            first = std::min(first, stoppedAt[static_cast<std::size_t>(b)]);
    }
    for (int32_t b = first / kBlock; b < blocks; ++b) {
        for (int32_t v = std::max(b * kBlock, first); v < stoppedAt[static_cast<std::size_t>(b)]; ++v) {
            if (held == nullptr || !held->Contains(v)) dst[v] = src[v];
        }
    }
}
