// The generated meshes are what the benchmarks claim: closed, consistently
// wound, with shared vertices and texture coordinates in range.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "bench/GeneratedMeshes.h"

namespace {

// One generator with its grid size; cornersPerFace is 4 for quads and 3 for triangles, and the
// expected face count follows from it.
struct Case {
    const char* name;
    vornhost::MeshData (*make)(int, int);
    int around;
    int along;
    int cornersPerFace;
};

class GeneratedMeshTest : public testing::TestWithParam<Case> {};

// 3 is the smallest size the generators allow, where wrapping comes soonest. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, GeneratedMeshTest,
                         testing::Values(Case{"quads_3x3", generated::TorusQuads, 3, 3, 4},
                                         Case{"quads_7x5", generated::TorusQuads, 7, 5, 4},
                                         Case{"triangles_3x4", generated::TorusTriangles, 3, 4, 3},
                                         Case{"triangles_9x6", generated::TorusTriangles, 9, 6, 3}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// For triangles_3x4 that is 3 × 4 = 12 positions, 4 × 5 = 20 texture coordinates with the seam's
// extra column and row, and 12 × 2 = 24 faces.
TEST_P(GeneratedMeshTest, CountsOfAGrid) {
    const Case& c = GetParam();
    const vornhost::MeshData mesh = c.make(c.around, c.along);
    EXPECT_EQ(mesh.positions.size(), size_t(c.around * c.along));
    EXPECT_EQ(mesh.uvs.size(), size_t((c.around + 1) * (c.along + 1)));
    EXPECT_EQ(mesh.faces.size(), size_t(c.around * c.along * (c.cornersPerFace == 4 ? 1 : 2)));
    for (const vornhost::MeshFace& face : mesh.faces) EXPECT_EQ(face.corners.size(), size_t(c.cornersPerFace));
}

TEST_P(GeneratedMeshTest, EveryEdgeHasTwoFacesInOppositeDirections) {
    const Case& c = GetParam();
    const vornhost::MeshData mesh = c.make(c.around, c.along);
    // How many times the faces run from one vertex to another, with the direction kept apart.
    std::map<std::pair<int, int>, int> directed;
    for (const vornhost::MeshFace& face : mesh.faces) {
        const size_t n = face.corners.size();
        for (size_t k = 0; k < n; ++k) ++directed[{face.corners[k].vertex, face.corners[(k + 1) % n].vertex}];
    }
    for (const auto& [edge, count] : directed) {
        // A count of 2 would mean two faces wound against each other, or an edge with too many
        // faces.
        EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
        // A border side would have no entry for the way back. That entry's own count is checked
        // when the loop reaches it.
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
    }
}

TEST_P(GeneratedMeshTest, IndicesInRangeAndPointsDistinct) {
    const Case& c = GetParam();
    const vornhost::MeshData mesh = c.make(c.around, c.along);
    for (const vornhost::MeshFace& face : mesh.faces) {
        for (const vornhost::MeshCorner& corner : face.corners) {
            EXPECT_GE(corner.vertex, 0);
            EXPECT_LT(corner.vertex, static_cast<int>(mesh.positions.size()));
            EXPECT_GE(corner.uv, 0);
            EXPECT_LT(corner.uv, static_cast<int>(mesh.uvs.size()));
        }
    }
    // Compared as exact floats: a seam built from duplicated vertices instead of shared ones could
    // put equal points here and leave the set smaller than the array.
    std::set<std::tuple<float, float, float>> points;
    for (const Vec3f& p : mesh.positions) points.insert({p.x, p.y, p.z});
    EXPECT_EQ(points.size(), mesh.positions.size());
}

}  // namespace
