/*
 * Builds test meshes from index arithmetic, appending positions and texture coordinates first and
 * then faces that refer to them by number. Each builder keeps one texture coordinate per vertex,
 * so a corner can use the same index for both. Tests rely on the vertex numbering and winding, so
 * the order of the appends is part of the result. EdgeNeighbours goes the other way and reads
 * adjacency back from the faces alone.
 */
#include "tests/mesh/TestMeshes.h"

#include <algorithm>
#include <cmath>

namespace meshes {

using vornhost::MeshData;
using vornhost::MeshFace;

namespace {

// The corner order given here is the winding. The vertex number doubles as the texture coordinate
// number, so the caller must supply a coordinate for each vertex it names.
MeshFace FaceOf(const std::vector<int>& vertices) {
    MeshFace face;
    for (int v : vertices) face.corners.push_back({v, v});
    return face;
}

}  // namespace

MeshData Polygon(const std::vector<Vec3f>& points) {
    MeshData mesh;
    mesh.positions = points;
    MeshFace face;
    for (int k = 0; k < static_cast<int>(points.size()); ++k) {
        mesh.uvs.push_back({k / 4.0f, 1 - k / 8.0f});
        face.corners.push_back({k, k});
    }
    mesh.faces.push_back(face);
    return mesh;
}

MeshData UnitSquare() {
    MeshData mesh = Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Replaces Polygon's four coordinates with four others, so the corner indices stay valid.
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return mesh;
}

MeshData Cube() {
    MeshData mesh;
    for (int i = 0; i < 8; ++i) {
        mesh.positions.push_back({i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
        // Gives each vertex its own coordinate: vertex 5 gets (1, 0.5).
        mesh.uvs.push_back({(i & 1) * 1.0f, (i >> 1) * 0.25f});
    }
    for (const std::vector<int>& quad : std::vector<std::vector<int>>{
             {0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}) {
        mesh.faces.push_back(FaceOf(quad));
    }
    return mesh;
}

MeshData TorusCage() {
    const int nu = 10;
    const int nv = 18;
    MeshData mesh;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            // The melted digest in the header depends on these exact bits, so even reordering the
            // arithmetic here can invalidate it.
            const float x = (10 + static_cast<float>(i % 5) * 1.7f + static_cast<float>(j) * 0.37f) / 3.1f;
            const float y = static_cast<float>((j * 13) % 17) / 2.9f - 1.3f * static_cast<float>(i);
            const float z = static_cast<float>((i * j) % 11) * 0.123f - static_cast<float>(j) / 7.0f;
            mesh.positions.push_back({x, y, z});
            mesh.uvs.push_back({static_cast<float>(i) / nu, static_cast<float>(j) / nv});
        }
    }
    mesh.materials = {vornhost::Material{"Clay", {200, 120, 80, 255}}, vornhost::Material{"Slate", {60, 60, 70, 255}},
                      vornhost::Material{"Moss", {40, 110, 30, 255}}};
    // Wrapping both indices closes the surface: cell (9, 17) has corners 179, 170, 0 and 9.
    auto vertex = [&](int i, int j) { return (j % nv) * nu + (i % nu); };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            // Taken before the cell's faces are added, so both halves of a cut quad share a
            // material. Cell 0 adds two faces of material 0, and cell 1 then gets material 2.
            const auto material = static_cast<uint16_t>(mesh.faces.size() % 3);
            // Cuts 20 of the 180 cells along a-c. The outer edges keep their direction, so
            // neighbouring cells still match.
            if ((j * nu + i) % 9 == 0) {
                mesh.faces.push_back({{{a, a}, {b, b}, {c, c}}, material});
                mesh.faces.push_back({{{a, a}, {c, c}, {d, d}}, material});
            } else {
                mesh.faces.push_back({{{a, a}, {b, b}, {c, c}, {d, d}}, material});
            }
        }
    }
    return mesh;
}

// Both counts must be at least 1, because they divide the texture coordinates. Grid(6, 5) has 42
// vertices and 30 faces, the first with corners 0, 1, 8, 7.
MeshData Grid(int nx, int ny) {
    MeshData mesh;
    for (int j = 0; j <= ny; ++j) {
        for (int i = 0; i <= nx; ++i) {
            mesh.positions.push_back({static_cast<float>(i), static_cast<float>(j), 0});
            mesh.uvs.push_back({static_cast<float>(i) / nx, static_cast<float>(j) / ny});
        }
    }
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            mesh.faces.push_back(FaceOf({a, a + 1, a + nx + 2, a + nx + 1}));
        }
    }
    return mesh;
}

MeshData Bipyramid(int n) {
    MeshData mesh;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * 3.14159265358979 * i / n;
        mesh.positions.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0});
    }
    // The apexes must follow the whole rim, since the faces below name them n and n + 1.
    mesh.positions.push_back({0, 0, 1});
    mesh.positions.push_back({0, 0, -1});
    mesh.uvs.assign(mesh.positions.size(), UV2f{0.5f, 0.5f});
    for (int i = 0; i < n; ++i) mesh.faces.push_back(FaceOf({i, (i + 1) % n, n}));
    // The rim edge runs backwards here so that the lower faces also point outward: for n = 4 the
    // first is 1, 0, 5.
    for (int i = 0; i < n; ++i) mesh.faces.push_back(FaceOf({(i + 1) % n, i, n + 1}));
    return mesh;
}

MeshData Triangles(int count) {
    MeshData mesh;
    for (int t = 0; t < count; ++t) {
        // A step of 3 leaves a gap of 2 between triangles one unit wide.
        const auto x = static_cast<float>(3 * t);
        mesh.positions.insert(mesh.positions.end(), {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
        mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {1, 0}, {0, 1}});
        mesh.faces.push_back(FaceOf({3 * t, 3 * t + 1, 3 * t + 2}));
    }
    return mesh;
}

// The result is in ascending order, and empty when no face uses v. In Grid(2, 2), vertex 4 gives
// 1, 3, 5, 7; opposite corners of a quad don't count.
std::vector<int> EdgeNeighbours(const MeshData& mesh, int v) {
    std::vector<int> found;
    for (const MeshFace& face : mesh.faces) {
        const int n = static_cast<int>(face.corners.size());
        for (int c = 0; c < n; ++c) {
            if (face.corners[c].vertex != v) continue;
            found.push_back(face.corners[(c + 1) % n].vertex);
            // Adding n keeps the index from going negative at corner 0, whose predecessor is the
            // last corner.
            found.push_back(face.corners[(c + n - 1) % n].vertex);
        }
    }
    // An edge shared by two faces is found twice; unique drops only adjacent repeats, so the sort
    // must come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace meshes
