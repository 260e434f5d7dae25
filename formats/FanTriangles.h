// Polygons as the triangles of a fan from their first corner, for formats
// that hold triangles only (STL, glTF). A triangle stays as it is.
#pragma once

#include <cstddef>

#include "host/scene/MeshData.h"

template <typename EachTriangle>
void ForEachFanTriangle(const vornhost::MeshFace& face, EachTriangle&& each) {
    for (std::size_t c = 2; c < face.corners.size(); ++c) each(face.corners[0], face.corners[c - 1], face.corners[c]);
}
