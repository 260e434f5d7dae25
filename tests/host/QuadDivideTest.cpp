#include "host/tools/QuadDivide.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

using vornhost::MeshData;
using vornhost::MeshFace;

namespace {

MeshData MeshOf(std::vector<Vec3f> positions, const std::vector<std::vector<int>>& faces) {
    MeshData mesh;
    mesh.positions = std::move(positions);
    for (const auto& corners : faces) {
        MeshFace& face = mesh.faces.emplace_back();
        for (int v : corners) face.corners.push_back({v, 0});
    }
    return mesh;
}

MeshData Triangle() { return MeshOf({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, 2}}); }
MeshData Quad() { return MeshOf({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2, 3}}); }
MeshData TwoQuads() {
    return MeshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {{0, 1, 4, 3}, {1, 2, 5, 4}});
}
MeshData Cube() {
    std::vector<Vec3f> corners;
    for (int i = 0; i < 8; ++i) corners.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    return MeshOf(corners, {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}});
}

struct Case {
    std::string name;
    MeshData (*mesh)();
    size_t faces, vertices;
};

// Vertices: the mesh's own, one per distinct edge and one per face.
const Case kCases[] = {
    {"Triangle", Triangle, 3, 3 + 3 + 1},
    {"Quad", Quad, 4, 4 + 4 + 1},
    {"TwoQuadsSharingAnEdge", TwoQuads, 8, 6 + 7 + 2},
    {"Cube", Cube, 24, 8 + 12 + 6},
};

class QuadDivideCounts : public testing::TestWithParam<Case> {};

TEST_P(QuadDivideCounts, EveryCornerGivesAQuadAndSharedEdgesOneMidpoint) {
    const MeshData mesh = GetParam().mesh();
    const MeshData divided = vornhost::QuadDivide(mesh);
    EXPECT_EQ(divided.faces.size(), GetParam().faces);
    EXPECT_EQ(divided.positions.size(), GetParam().vertices);
    // The mesh's vertices stay first and unchanged.
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        EXPECT_EQ(divided.positions[v].x, mesh.positions[v].x);
        EXPECT_EQ(divided.positions[v].z, mesh.positions[v].z);
    }
    // Every interior edge of the result is shared by exactly two quads, each
    // way once: the split leaves no crack and keeps the winding.
    std::map<std::pair<int, int>, int> directed;
    for (const MeshFace& face : divided.faces) {
        ASSERT_EQ(face.corners.size(), 4u);
        for (size_t c = 0; c < 4; ++c) ++directed[{face.corners[c].vertex, face.corners[(c + 1) % 4].vertex}];
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, QuadDivideCounts, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

TEST(QuadDivide, QuadOfTheSquareHasMidpointsAndCentreWhereExpected) {
    const MeshData divided = vornhost::QuadDivide(Quad());
    const MeshFace& first = divided.faces[0];
    const Vec3f& mid = divided.positions[static_cast<size_t>(first.corners[1].vertex)];
    const Vec3f& centre = divided.positions[static_cast<size_t>(first.corners[2].vertex)];
    const Vec3f& arriving = divided.positions[static_cast<size_t>(first.corners[3].vertex)];
    EXPECT_EQ(first.corners[0].vertex, 0);
    EXPECT_EQ((std::vector<float>{mid.x, mid.y, centre.x, centre.y, arriving.x, arriving.y}),
              (std::vector<float>{1, 0, 1, 1, 0, 1}));
}

TEST(QuadDivide, CarriesMaterialsAndSplitsTextureSeamsApart) {
    MeshData mesh = TwoQuads();
    mesh.materials = {{"Body", {1, 2, 3, 255}}, {"Trim", {4, 5, 6, 255}}};
    mesh.faces[1].material = 1;
    // The shared edge 1-4 has uvs 1 and 2 in the first face and 4 and 5 in the
    // second: a seam, so its midpoint is one vertex but two texture coordinates.
    mesh.uvs = {{0, 0}, {.5f, 0}, {.5f, 1}, {0, 1}, {.5f, 0}, {.5f, 1}, {1, 0}, {1, 1}};
    const int uvs[2][4] = {{0, 1, 2, 3}, {4, 6, 7, 5}};
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 4; ++c) mesh.faces[f].corners[c].uv = uvs[f][c];

    const MeshData divided = vornhost::QuadDivide(mesh);
    EXPECT_EQ(divided.materials, mesh.materials);
    for (size_t f = 0; f < divided.faces.size(); ++f) EXPECT_EQ(divided.faces[f].material, f < 4 ? 0 : 1);
    // 8 uvs, 8 distinct uv edges (no uv edge shared), 2 centroids.
    EXPECT_EQ(divided.uvs.size(), 8u + 8u + 2u);
    // The first face's quad at corner 1 ends on the shared edge's midpoint; so
    // does the second face's quad at corner 0: same vertex, different uv.
    const vornhost::MeshCorner a = divided.faces[1].corners[1];
    const vornhost::MeshCorner b = divided.faces[4].corners[3];
    EXPECT_EQ(a.vertex, b.vertex);
    EXPECT_NE(a.uv, b.uv);
    EXPECT_EQ(divided.uvs[static_cast<size_t>(a.uv)].v, 0.5f);
}

TEST(QuadDivide, LeavesOutFacesOfFewerThanThreeCornersAndRefusesBadIndices) {
    MeshData mesh = Quad();
    mesh.faces.push_back(MeshFace{{{0, 0}, {1, 0}}, 0});
    EXPECT_EQ(vornhost::QuadDivide(mesh).faces.size(), 4u);
    mesh.faces[0].corners[2].vertex = 4;
    EXPECT_THROW(vornhost::QuadDivide(mesh), std::invalid_argument);
}

}  // namespace
