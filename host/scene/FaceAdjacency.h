// Face adjacency in the convention that the extension's neighbour walk relies on.
#pragma once

#include <cstddef>

#include "tsxapi/TsxRecords.h"

class WorkerPool;

namespace vornhost {

// For corner c of face f, sets adjacentFace to the lowest-numbered face g != f
// that holds the edge from c's vertex to the next corner's vertex (corner 0 after
// the last) as two consecutive corners, in either order; -1 when no other face
// holds it. Faces with cornerCount <= 0 and null entries have no corners.
// Linear in the number of corners. Throws std::bad_alloc when memory runs out.
// workers (may be null) share the work; the values are the same for every
// number of threads.
void ComputeFaceAdjacency(FaceRecord* const* faces, int faceCount, WorkerPool* workers = nullptr);

// The same, holding at most sliceEntries corners' edges at a time (or one
// bucket's, where a bucket holds more): the smaller, the more sweeps over the
// faces. ComputeFaceAdjacency picks the size for the process.
void ComputeFaceAdjacencyInSlices(FaceRecord* const* faces, int faceCount, size_t sliceEntries,
                                  WorkerPool* workers = nullptr);

// Gives back the working memory that the computation keeps for the next one.
void ReleaseFaceAdjacencyScratch();

}  // namespace vornhost
