// The vertices on open borders, which --keep-borders holds in place. An edge
// joins two different vertices that follow each other in a face (the last
// corner followed by the first); it is a border edge when exactly one face
// uses it, and a border vertex is an end of a border edge. An edge that three
// or more faces share is no border, nor is a vertex where closed fans meet.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tsxapi/TsxRecords.h"

class BorderVertices {
public:
    // Faces and their vertex indices as FirstCornerTable::Build has checked them.
    void Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount);
    bool Contains(int32_t v) const { return border_[v] != 0; }
    // Gives the memory back.
    void Release() noexcept;

private:
    std::vector<uint8_t> border_;  // per vertex
    // Per side of a face: its edge, lower vertex in the high half, and the face.
    std::vector<std::pair<uint64_t, int32_t>> sides_;
};
