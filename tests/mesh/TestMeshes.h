// Small polyhedra with known subdivisions and rings.
#pragma once

#include <vector>

#include "MeshData.h"

namespace meshes {

// One face through the points; corner k has texture coordinate k, at
// (k / 4, 1 - k / 8), and material 0.
vornhost::MeshData Polygon(const std::vector<Vec3f>& points);
// (0, 0), (1, 0), (1, 1), (0, 1) counter-clockwise in z = 0; texture
// coordinates equal to x and y.
vornhost::MeshData UnitSquare();
// The corners (+-1, +-1, +-1), vertex i taking x from bit 0, y from bit 1
// and z from bit 2, with six outward, counter-clockwise quads.
vornhost::MeshData Cube();
// An open grid of nx by ny unit quads in z = 0, counter-clockwise; vertex
// (i, j) is number j * (nx + 1) + i.
vornhost::MeshData Grid(int nx, int ny);
// A closed double cone: rim vertices 0 to n - 1, apexes n (top) and n + 1,
// 2n outward triangles; its apexes have n faces around them.
vornhost::MeshData Bipyramid(int n);
// Separate triangles in a row, none sharing a point.
vornhost::MeshData Triangles(int count);

// The vertices that share an edge with v in any face of the mesh.
std::vector<int> EdgeNeighbours(const vornhost::MeshData& mesh, int v);

}  // namespace meshes
