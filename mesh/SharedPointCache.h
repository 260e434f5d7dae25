// The result vertex of each source corner point and of the midpoint of each
// source edge, once the subdivision has offered it to the vertex index. The
// same point offered again gets the same number, so looking it up here
// changes nothing in the result; it only spares the index's random memory
// accesses, the bulk of a large subdivision's time. The table of a vertex
// fills one cache line and neighbouring faces share vertices, so lookups
// stay close together. An edge beyond a vertex's room (a vertex with more
// than kEdgesPerVertex higher-numbered neighbours) is simply offered again.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/UninitializedAllocator.h"
#include "parallel/WorkerPool.h"

class SharedPointCache {
public:
    // Forgets every number; vertices 0 to vertexCount - 1 can be asked for.
    // The memory stays for the next run. The table is laid out on the
    // workers, if any.
    void Reset(int32_t vertexCount, WorkerPool* workers = nullptr);
    void Release() noexcept;

    // -1 until set.
    int32_t& Corner(int32_t vertex) { return lines_[vertex].corner; }
    // The number of the midpoint of the edge between a and b (either way
    // round), -1 until set; null when there is no room to keep it.
    int32_t* Edge(int32_t a, int32_t b);
    // Whether the corner point, or the edge's midpoint, has its number here.
    bool KnowsCorner(int32_t vertex) const { return lines_[vertex].corner >= 0; }
    bool KnowsEdge(int32_t a, int32_t b) const;
    // Whether the edge has its entry, numbered or still -1.
    bool HasEdge(int32_t a, int32_t b) const;

    // Starts loading the line that holds the vertex's corner and the edges
    // to its higher-numbered neighbours.
    void Prefetch(int32_t vertex) const { __builtin_prefetch(&lines_[vertex]); }

private:
    static constexpr int kEdgesPerVertex = 7;

    // Edges are kept with their lower-numbered vertex.
    struct alignas(64) Line {
        int32_t corner;
        int32_t edgeCount;
        int32_t other[kEdgesPerVertex];
        int32_t number[kEdgesPerVertex];
    };
    static_assert(sizeof(Line) == 64);

    std::vector<Line, UninitializedAllocator<Line>> lines_;
};
