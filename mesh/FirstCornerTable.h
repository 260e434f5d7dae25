// Each vertex's first corner: the lowest-numbered face that holds the vertex
// and, within it, the lowest-numbered corner. The same start as a scan of
// the faces from face 0, built in one sweep instead of one scan per vertex.
#pragma once

#include <cstdint>
#include <vector>

#include "tsxapi/TsxRecords.h"

struct FaceCorner {
    int32_t face;  // -1: the vertex lies in no face
    int32_t corner;
};

class FirstCornerTable {
public:
    // Replaces the table, keeping its memory from pass to pass. Throws
    // ERangeError, naming the face and corner, for a missing face record, a
    // face with corners but no corner array, or a vertex index outside 0 to
    // vertexCount - 1.
    void Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount);
    // v must lie in 0 to vertexCount - 1.
    FaceCorner Find(int32_t v) const { return first_[v]; }
    void Release() noexcept { std::vector<FaceCorner>().swap(first_); }

private:
    std::vector<FaceCorner> first_;
};

// The first corner of v in the face, or -1; an absent face or corner array
// holds no corner.
inline int FirstCornerOf(const FaceRecord* face, int32_t v) {
    if (face == nullptr || face->corners == nullptr) return -1;
    const int n = face->cornerCount;
    for (int c = 0; c < n; ++c) {
        if (face->corners[c].vertexIndex == v) return c;
    }
    return -1;
}
