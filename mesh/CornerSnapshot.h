// What the rings of a mesh are made of: each face's corner count and each
// corner's vertex and adjacent face, as they were when the rings were built.
// Faces that still match give the same rings, whatever the host did to the
// object in between (renumbered faces on adding it, an adjacency of another
// convention, an edit made while the run handled input).
#pragma once

#include <cstdint>
#include <vector>

#include "parallel/WorkerPool.h"
#include "tsxapi/TsxRecords.h"

class CornerSnapshot {
public:
    // Faces as FirstCornerTable::Build has checked them.
    void Take(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers);
    // Whether the faces are those of the snapshot, corner for corner; false
    // also for a missing face record or corner array.
    bool Matches(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers) const;
    // Gives the memory back; nothing matches afterwards.
    void Release() noexcept;

private:
    // A fixed run of faces, so that the blocks do not depend on the threads.
    struct Block {
        std::vector<int16_t> cornerCounts;
        std::vector<uint64_t> corners;  // vertex index in the low half, adjacent face in the high
    };

    bool taken_ = false;
    int32_t faceCount_ = 0;
    std::vector<Block> blocks_;
};
