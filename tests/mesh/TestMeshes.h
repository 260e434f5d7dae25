// Small polyhedra with known subdivisions and rings.
#pragma once

#include <cstdint>
#include <vector>

#include "host/scene/MeshData.h"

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
// A closed torus of 10 x 18 quads, every ninth cut into two triangles: 200
// faces in three materials, one texture coordinate per vertex. Coordinates
// come from exact float operations only, never from a mathematical library.
vornhost::MeshData TorusCage();
// Its melt with these settings has this digest (vornhost::MeshDigest) on
// every build, whoever runs it: the melt core, the command or the window.
// w = 3.7 as a 6-byte real: every w * x needs all 64 bits.
inline constexpr int kTorusCageMeltPasses = 2;
inline constexpr int kTorusCageMeltTension = 37;
inline constexpr uint64_t kMeltedTorusCageDigest = 0x0969627E5043EF38ull;
// Separate triangles in a row, none sharing a point.
vornhost::MeshData Triangles(int count);

// The vertices that share an edge with v in any face of the mesh.
std::vector<int> EdgeNeighbours(const vornhost::MeshData& mesh, int v);

}  // namespace meshes
