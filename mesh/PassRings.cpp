#include <algorithm>

#include "mesh/MeltCore.h"
#include "parallel/PoolRanges.h"

// The rings depend on nothing but the faces' corners and their adjacency,
// which the host computes afresh for every pass's input. The last output is
// normally what the next pass takes, unchanged; but a host may renumber an
// object's faces when it is added, compute adjacency by another rule, or let
// the user edit or select something else while the run handles input. So
// the rings are kept only for the object the last pass added, with as many
// vertices, and with every corner as the rings were built from.
void TMeltCore::PrepareRings(int32_t vertexCount, bool holdBorders, bool passFollows) {
    const bool same = FSource == FRingsFollow && FRings.VertexCount() == std::max<int32_t>(vertexCount, 0) &&
                      FRingCorners.Matches(FRingFaces, FRingFaceCount, FWorkers);
    FRingsFollow = 0;
    if (!same) {
        FBordersBuilt = false;
        if (kRingsKeptBetweenPasses) {
            BuildRingsFromCopy(vertexCount, passFollows);
        } else {
            BuildRingsFromRecords(vertexCount);
        }
        ++FRingBuilds;
    }
    if (holdBorders && !FBordersBuilt) {
        FBorders.Build(FRingFaces, FRingFaceCount, vertexCount);
        FBordersBuilt = true;
    }
    if (FRingsListed && FRings.Largest() > FLargestRing) FLargestRing = FRings.Largest();
}

// One sweep over the scattered records makes the compact copy, which every
// walk then reads; the last pass, and a run of one, keep no copy after.
void TMeltCore::BuildRingsFromCopy(int32_t vertexCount, bool passFollows) {
    FRings.Build(FRingFaces, FRingFaceCount, vertexCount, FRingCorners, FWorkers);
    FRingsListed = true;
    if (!passFollows) FRingCorners.Release();
}

void TMeltCore::BuildRingsFromRecords(int32_t vertexCount) {
    FFirstCorners.Build(FRingFaces, FRingFaceCount, vertexCount);
    FRingsListed = Shares(FWorkers) && PassPumpRate() == PumpRate::EveryVertex;
    if (FRingsListed) {
        FRings.Build(RecordFaces(FRingFaces, FRingFaceCount), FFirstCorners, vertexCount, FWorkers);
        // Only the walk starts from it; its 8 bytes a vertex are room that
        // the pass's copy needs.
        FFirstCorners.Release();
    } else {
        FRings.Release();
    }
}
