/*
 * Builds a torus in two steps: TorusGrid lays out the positions and texture coordinates, then
 * TorusQuads or TorusTriangles walks the cells and takes each one's corners from CellAt. The two
 * steps share only the numbering, row by row with i running fastest, so a change to the loops in
 * TorusGrid needs the same change in CellAt.
 */
#include "bench/GeneratedMeshes.h"

#include <cmath>
#include <numbers>

namespace generated {

namespace {

// With the tube thinner than the ring, the distance from the axis stays between 1.25 and 2.75 and
// the surface never meets itself.
constexpr double kRingRadius = 2.0;
constexpr double kTubeRadius = 0.75;

vornhost::MeshData TorusGrid(int around, int along) {
    vornhost::MeshData mesh;
    mesh.name = "Torus";
    mesh.materials = {vornhost::DefaultMaterial()};
    // The cast comes first so that the product is computed in size_t, not int.
    mesh.positions.reserve(static_cast<size_t>(around) * along);
    for (int j = 0; j < along; ++j) {
        const double tube = 2 * std::numbers::pi * j / along;
        for (int i = 0; i < around; ++i) {
            const double ring = 2 * std::numbers::pi * i / around;
            const double distance = kRingRadius + kTubeRadius * std::cos(tube);
            mesh.positions.push_back({static_cast<float>(distance * std::cos(ring)),
                                      static_cast<float>(distance * std::sin(ring)),
                                      static_cast<float>(kTubeRadius * std::sin(tube))});
        }
    }
    mesh.uvs.reserve(static_cast<size_t>(around + 1) * (along + 1));
    // Unlike the positions, both loops include their end: the extra column and row carry the
    // coordinate 1 at the seam, where the vertices wrap back to 0.
    for (int j = 0; j <= along; ++j) {
        for (int i = 0; i <= around; ++i) {
            mesh.uvs.push_back({static_cast<float>(i) / around, static_cast<float>(j) / along});
        }
    }
    return mesh;
}

// The corners of grid cell (i, j) counter-clockwise from (i, j), wrapping
// the vertices but not the texture coordinates.
struct Cell {
    vornhost::MeshCorner corner[4];
};

// With around = along = 3, cell (2, 0) has vertices 2, 0, 3, 5 but texture coordinates 2, 3, 7, 6:
// the vertex column wraps to 0 while the coordinate goes on to column 3.
Cell CellAt(int around, int along, int i, int j) {
    const int i1 = (i + 1) % around;
    const int j1 = (j + 1) % along;
    const auto uv = [around](int u, int v) { return v * (around + 1) + u; };
    return {{{j * around + i, uv(i, j)},
             {j * around + i1, uv(i + 1, j)},
             {j1 * around + i1, uv(i + 1, j + 1)},
             {j1 * around + i, uv(i, j + 1)}}};
}

}  // namespace

vornhost::MeshData TorusQuads(int around, int along) {
    vornhost::MeshData mesh = TorusGrid(around, along);
    mesh.faces.reserve(static_cast<size_t>(around) * along);
    for (int j = 0; j < along; ++j) {
        for (int i = 0; i < around; ++i) {
            const Cell cell = CellAt(around, along, i, j);
            mesh.faces.push_back({{cell.corner[0], cell.corner[1], cell.corner[2], cell.corner[3]}});
        }
    }
    return mesh;
}

vornhost::MeshData TorusTriangles(int around, int along) {
    vornhost::MeshData mesh = TorusGrid(around, along);
    mesh.faces.reserve(2 * static_cast<size_t>(around) * along);
    for (int j = 0; j < along; ++j) {
        for (int i = 0; i < around; ++i) {
            const Cell cell = CellAt(around, along, i, j);
            // Both triangles keep the cell's winding, and the diagonal runs from corner 2 to 0 in
            // this one and from 0 to 2 in the next, so it too has opposite directions.
            mesh.faces.push_back({{cell.corner[0], cell.corner[1], cell.corner[2]}});
            mesh.faces.push_back({{cell.corner[0], cell.corner[2], cell.corner[3]}});
        }
    }
    return mesh;
}

}  // namespace generated
