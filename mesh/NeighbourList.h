// Every vertex's ring as RingWalk gathers it, kept in one flat list: the
// entries of vertex v are Ring(v)[0] to Ring(v)[RingCount(v) - 1], in the
// walk's order, which fixes the order of a pass's float sums. The rings
// depend only on the faces and their adjacency, so one list serves every
// pass over the same topology, on one thread or many.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/CornerArray.h"
#include "mesh/FirstCornerTable.h"
#include "mesh/RecordFaces.h"
#include "mesh/RingWalk.h"
#include "mesh/UninitializedAllocator.h"
#include "parallel/WorkerPool.h"

class NeighbourList {
public:
    // Replaces the list with the rings of vertices 0 to vertexCount - 1,
    // spread over the workers when there are any; the list is the same
    // either way, and the same from the records as from their compact copy.
    // From the host's records, which firstCorners was built from:
    void Build(const RecordFaces& faces, const FirstCornerTable& firstCorners, int32_t vertexCount,
               WorkerPool* workers);
    // Over the compact copy of the records, which it builds into faces
    // first (CornerArray::Build, which checks the faces):
    void Build(FaceRecord* const* records, int32_t faceCount, int32_t vertexCount, CornerArray& faces,
               WorkerPool* workers);

    int32_t VertexCount() const { return static_cast<int32_t>(offsets_.size()) - 1; }
    const int32_t* Ring(int32_t v) const {
        const Chunk& chunk = chunks_[static_cast<std::size_t>(v) >> kChunkShift];
        return chunk.entries.data() + (offsets_[v] - chunk.start);
    }
    int32_t RingCount(int32_t v) const { return static_cast<int32_t>(offsets_[v + 1] - offsets_[v]); }
    // The longest ring.
    int32_t Largest() const { return largest_; }

    // Gives the memory back, the walks' sets with it.
    void Release() noexcept;

private:
    using Entries = std::vector<int32_t, UninitializedAllocator<int32_t>>;
    // The rings of a fixed run of consecutive vertices, gathered by one
    // thread and kept where it wrote them: put together in one list, they
    // would need twice the fresh memory and a copy.
    static constexpr int kChunkShift = 14;
    struct Chunk {
        RingWalk walk;
        std::vector<int32_t> spill;  // a ring that RingWalk gathers
        Entries entries;             // the first used are the chunk's rings
        std::size_t used = 0;
        uint32_t start = 0;  // the offset of its first entry in the whole list
        int32_t largest = 0;
    };
    // gatherOne(chunk, v), for every v in increasing order within a chunk
    // and before offsets_[v] is written, writes v's ring at chunk.entries[chunk.used],
    // where there is room for kSmallFanFaces + 1 entries, and returns its
    // length; cornerCount is the faces' corners, nearly the list's length.
    template <typename GatherOne>
    void BuildFrom(const GatherOne& gatherOne, std::size_t cornerCount, int32_t vertexCount, WorkerPool* workers);
    // Appends the ring in chunk.spill at chunk.entries[chunk.used].
    static int32_t PlaceSpilled(Chunk& chunk);

    // offsets_[v] is where v's ring begins, counted over every chunk's
    // entries in turn; offsets_[vertexCount] ends the last.
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> offsets_ = {0};
    int32_t largest_ = 0;
    std::vector<Chunk> chunks_;  // vertex v's is chunks_[v >> kChunkShift]
};
