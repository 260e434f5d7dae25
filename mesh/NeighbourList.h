// Every vertex's ring as RingWalk gathers it, kept in one flat list: the
// entries of vertex v are Ring(v)[0] to Ring(v)[RingCount(v) - 1], in the
// walk's order, which fixes the order of a pass's float sums. The rings
// depend only on the faces and their adjacency, so one list serves every
// pass over the same topology, on one thread or many.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/FirstCornerTable.h"
#include "mesh/RingWalk.h"
#include "parallel/WorkerPool.h"
#include "tsxapi/TsxRecords.h"

class NeighbourList {
public:
    // Replaces the list with the rings of vertices 0 to vertexCount - 1 of
    // the faces, which firstCorners was built from. Spread over the workers
    // when there are any; the list is the same either way.
    void Build(FaceRecord* const* faces, int32_t faceCount, const FirstCornerTable& firstCorners, int32_t vertexCount,
               WorkerPool* workers);

    int32_t VertexCount() const { return static_cast<int32_t>(offsets_.size()) - 1; }
    const int32_t* Ring(int32_t v) const { return entries_.data() + offsets_[v]; }
    int32_t RingCount(int32_t v) const { return static_cast<int32_t>(offsets_[v + 1] - offsets_[v]); }
    // The longest ring.
    int32_t Largest() const { return largest_; }

    // Gives the memory back, the walks' sets with it.
    void Release() noexcept;

private:
    // One run of consecutive vertices, gathered by one thread.
    struct Chunk {
        RingWalk walk;
        std::vector<int32_t> entries;
        int32_t largest = 0;
    };
    void Gather(FaceRecord* const* faces, int32_t faceCount, const FirstCornerTable& firstCorners, int32_t begin,
                int32_t end, Chunk& chunk);

    // offsets_[v] is where v's ring begins; offsets_[vertexCount] ends the last.
    std::vector<uint32_t> offsets_ = {0};
    std::vector<int32_t> entries_;
    int32_t largest_ = 0;
    std::vector<Chunk> chunks_;
};
