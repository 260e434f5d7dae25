// Hands a face adjacency just computed for one face array to a copy of it
// whose records nobody else can reach, so that the copy need not sort again.
#pragma once

#include "tsxapi/TsxRecords.h"

class WorkerPool;

namespace vornhost {

enum class CarriedAdjacency {
    NotCarried,   // the topologies differ, or the copy held other values: nothing written
    AlreadyHeld,  // the copy's corners held these values already
    OverZeros,    // the copy's corners held zeros and now hold the adjacency
};

// Copies every corner's adjacentFace of from into to when both hold the same
// faces (null alike, equal corner counts and vertex indices) and to's values
// are all zero or all equal to from's. On NotCarried, to is as it was.
// workers (may be null) share the sweeps.
CarriedAdjacency CarryAdjacency(const FaceRecord* const* from, int fromCount, FaceRecord* const* to, int toCount,
                                WorkerPool* workers = nullptr);

// Sets adjacentFace of every corner to 0.
void ZeroAdjacency(FaceRecord* const* faces, int faceCount);

}  // namespace vornhost
