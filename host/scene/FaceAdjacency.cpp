#include "FaceAdjacency.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vornhost {

namespace {

// An undirected edge, as the ordered pair of its vertex indices.
uint64_t EdgeKey(int32_t from, int32_t to) {
    uint32_t low = static_cast<uint32_t>(from);
    uint32_t high = static_cast<uint32_t>(to);
    if (low > high) std::swap(low, high);
    return (uint64_t{low} << 32) | high;
}

// The two lowest-numbered distinct faces that hold an edge.
struct EdgeFaces {
    uint64_t key;
    int32_t first;   // -1 marks a free slot
    int32_t second;  // -1 while only one face holds the edge
};

// Open addressing with linear probing; faces arrive in increasing order, so the
// first two distinct faces seen for an edge are its two lowest.
class EdgeTable {
public:
    explicit EdgeTable(size_t cornerCount) {
        // A closed mesh has half as many edges as corners: load about one half.
        size_t capacity = 16;
        while (capacity < cornerCount) capacity *= 2;
        slots_.assign(capacity, EdgeFaces{0, -1, -1});
    }

    void Add(uint64_t key, int32_t face) {
        if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
        EdgeFaces& slot = Probe(key);
        if (slot.first < 0) {
            slot = EdgeFaces{key, face, -1};
            ++used_;
        } else if (slot.first != face && slot.second < 0) {
            slot.second = face;
        }
    }

    // The edge must have been added.
    const EdgeFaces& Find(uint64_t key) { return Probe(key); }

private:
    static uint64_t Mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        x ^= x >> 31;
        return x;
    }

    EdgeFaces& Probe(uint64_t key) {
        const size_t mask = slots_.size() - 1;
        size_t index = static_cast<size_t>(Mix(key)) & mask;
        while (slots_[index].first >= 0 && slots_[index].key != key) index = (index + 1) & mask;
        return slots_[index];
    }

    void Grow() {
        std::vector<EdgeFaces> old(slots_.size() * 2, EdgeFaces{0, -1, -1});
        old.swap(slots_);
        for (const EdgeFaces& entry : old) {
            if (entry.first >= 0) Probe(entry.key) = entry;
        }
    }

    std::vector<EdgeFaces> slots_;
    size_t used_ = 0;
};

template <class Visit>
void ForEachEdge(FaceRecord* const* faces, int faceCount, Visit visit) {
    for (int32_t f = 0; f < faceCount; ++f) {
        FaceRecord* face = faces[f];
        if (face == nullptr || face->cornerCount <= 0) continue;
        const int count = face->cornerCount;
        CornerRecord* corners = face->corners;
        for (int c = 0; c < count; ++c) {
            const int next = c + 1 == count ? 0 : c + 1;
            visit(f, corners[c], EdgeKey(corners[c].vertexIndex, corners[next].vertexIndex));
        }
    }
}

}  // namespace

void ComputeFaceAdjacency(FaceRecord* const* faces, int faceCount) {
    size_t cornerCount = 0;
    for (int f = 0; f < faceCount; ++f) {
        if (faces[f] != nullptr && faces[f]->cornerCount > 0) cornerCount += faces[f]->cornerCount;
    }
    EdgeTable edges(cornerCount);
    ForEachEdge(faces, faceCount, [&](int32_t f, CornerRecord&, uint64_t key) { edges.Add(key, f); });
    ForEachEdge(faces, faceCount, [&](int32_t f, CornerRecord& corner, uint64_t key) {
        const EdgeFaces& holders = edges.Find(key);
        corner.adjacentFace = holders.first != f ? holders.first : holders.second;
    });
}

}  // namespace vornhost
