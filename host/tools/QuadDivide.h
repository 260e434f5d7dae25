// The host's own Quad Divide tool: a plain midpoint split, independent of any
// extension's subdivision.
#pragma once

#include "host/scene/MeshData.h"

namespace vornhost {

// Every face of n >= 3 corners becomes n quads, one per corner: the corner, the
// midpoint of the edge leaving it, the face's centroid and the midpoint of the
// edge arriving at it, in the face's winding. Faces of fewer corners are left
// out. Points are shared exactly: an edge midpoint is one vertex for every face
// that has an edge between the same two vertex indices, and one texture
// coordinate for every face whose edge joins the same two uv indices.
//
// The result keeps the mesh's vertices first, in order, then the edge
// midpoints, then one centroid per divided face; the uv array likewise (none
// without one). Faces keep their material; name, materials, transform and axes
// are copied. Throws std::invalid_argument for a corner index outside its array.
MeshData QuadDivide(const MeshData& mesh);

}  // namespace vornhost
