// The topology figures of small meshes, each counted by hand.
#include "analysis/MeshTopology.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

MeshData Faces(std::vector<Vec3f> positions, const std::vector<std::vector<int>>& faces) {
    MeshData mesh;
    mesh.positions = std::move(positions);
    for (const std::vector<int>& corners : faces) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        for (const int v : corners) face.corners.push_back({v, 0});
    }
    return mesh;
}

// Three triangles on the edge 0-1: a fin, its edge non-manifold.
MeshData Fin() {
    return Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
}

// Two triangles that meet in vertex 0 alone: no edge is shared.
MeshData BowTie() { return Faces({{0, 0, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}}); }

MeshData CubeWithIsolatedVertex() {
    MeshData mesh = meshes::Cube();
    mesh.positions.push_back({5, -7, 3});
    return mesh;
}

// A face that runs along 0-1 and 0-2 twice each, and a face of one corner:
// neither side is seen twice, and vertex 3 has no edge.
MeshData Degenerate() { return Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 2, 2}}, {{0, 1, 0, 2}, {3}}); }

struct TopologyCase {
    const char* name;
    MeshData mesh;
    std::map<std::size_t, std::size_t> facesByCorners;
    std::size_t edges, borderEdges, nonManifoldEdges, isolatedVertices;
    std::optional<std::int32_t> minValence, maxValence;
};

std::vector<TopologyCase> Cases() {
    return {
        // 12 edges of 2 faces each; every corner has 3 neighbours.
        {"Cube", meshes::Cube(), {{4, 6}}, 12, 0, 0, 0, 3, 3},
        // 2 x 2 quads: 12 edges, the 8 on the rim of one face; corners 2, centre 4.
        {"OpenGrid", meshes::Grid(2, 2), {{4, 4}}, 12, 8, 0, 0, 2, 4},
        // 5 rim edges and 10 spokes; rim vertices 4 neighbours, apexes 5.
        {"Bipyramid", meshes::Bipyramid(5), {{3, 10}}, 15, 0, 0, 0, 4, 5},
        {"Fin", Fin(), {{3, 3}}, 7, 6, 1, 0, 2, 4},
        {"BowTie", BowTie(), {{3, 2}}, 6, 6, 0, 0, 2, 4},
        {"IsolatedVertex", CubeWithIsolatedVertex(), {{4, 6}}, 12, 0, 0, 1, 3, 3},
        {"Degenerate", Degenerate(), {{1, 1}, {4, 1}}, 2, 2, 0, 0, 0, 2},
        {"NoFaces", Faces({{1, 2, 3}}, {}), {}, 0, 0, 0, 1, std::nullopt, std::nullopt},
    };
}

class MeshTopologyTest : public testing::TestWithParam<TopologyCase> {};

TEST_P(MeshTopologyTest, CountsAsByHand) {
    const TopologyCase& c = GetParam();
    const MeshTopology t = AnalyseTopology(c.mesh);
    EXPECT_EQ(t.vertices, c.mesh.positions.size());
    EXPECT_EQ(t.faces, c.mesh.faces.size());
    EXPECT_EQ(t.facesByCorners, c.facesByCorners);
    EXPECT_EQ(t.edges, c.edges);
    EXPECT_EQ(t.borderEdges, c.borderEdges);
    EXPECT_EQ(t.nonManifoldEdges, c.nonManifoldEdges);
    EXPECT_EQ(t.isolatedVertices, c.isolatedVertices);
    EXPECT_EQ(t.minValence, c.minValence);
    EXPECT_EQ(t.maxValence, c.maxValence);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MeshTopologyTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TopologyCase>& info) { return std::string(info.param.name); });

// Each edge counts once whichever way its faces run, so closed surfaces keep
// Euler's V - E + F: 2 for a sphere, 0 for a torus.
TEST(MeshTopologyInvariantTest, ClosedSurfacesKeepTheirEulerCharacteristic) {
    const struct {
        const char* name;
        MeshData mesh;
        long euler;
    } surfaces[] = {
        {"cube", meshes::Cube(), 2}, {"bipyramid", meshes::Bipyramid(7), 2}, {"torus", meshes::TorusCage(), 0}};
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(surface.name);
        const MeshTopology t = AnalyseTopology(surface.mesh);
        EXPECT_EQ(t.borderEdges, 0u);
        EXPECT_EQ(t.nonManifoldEdges, 0u);
        EXPECT_EQ(static_cast<long>(t.vertices) - static_cast<long>(t.edges) + static_cast<long>(t.faces),
                  surface.euler);
    }
}

TEST(MeshTopologyBoxTest, SpansEveryVertexIsolatedOnesToo) {
    const MeshTopology t = AnalyseTopology(CubeWithIsolatedVertex());
    ASSERT_TRUE(t.box.has_value());
    EXPECT_EQ(t.box->min.x, -1.0f);
    EXPECT_EQ(t.box->min.y, -7.0f);
    EXPECT_EQ(t.box->min.z, -1.0f);
    EXPECT_EQ(t.box->max.x, 5.0f);
    EXPECT_EQ(t.box->max.y, 1.0f);
    EXPECT_EQ(t.box->max.z, 3.0f);
    EXPECT_FALSE(AnalyseTopology(MeshData{}).box.has_value());
}

}  // namespace
