// The neighbour ring through the host's face adjacency: closed fans as the
// plain walk goes, open borders, broken adjacency and very high valence.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "bridge/tsxTypes.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;
using vornhost::MeshFace;

class GetRingTest : public MeltTest {
protected:
    // The mesh becomes FSource with its adjacency computed and its faces
    // read, as a pass has them.
    void UseSource(const MeshData& mesh) {
        core.FSource = host().CreatePolyhedron(mesh);
        tsx::tsxPolyhComputeFaceAdjacency(core.FSource);
        core.ReadRingFaces(static_cast<int32_t>(mesh.positions.size()));
    }
    std::vector<int32_t> Ring(int32_t v) {
        core.GetRing(v);
        EXPECT_EQ(core.FRingCount, static_cast<int32_t>(core.FRing.size()));
        return core.FRing;
    }
    CornerRecord& Corner(int face, int corner) {
        return host().FindPolyhedron(core.FSource)->faces()[face]->corners[corner];
    }
    static std::vector<int32_t> Sorted(std::vector<int32_t> ring) {
        std::sort(ring.begin(), ring.end());
        return ring;
    }
};

MeshData FaceList(std::vector<Vec3f> positions, const std::vector<std::vector<int>>& faces) {
    MeshData mesh;
    mesh.positions = std::move(positions);
    for (const std::vector<int>& face : faces) {
        MeshFace& added = mesh.faces.emplace_back();
        for (int v : face) added.corners.push_back({v, 0});
    }
    return mesh;
}

TEST_F(GetRingTest, CubeCornerStartsInItsLowestFaceAndTurnsOnce) {
    UseSource(meshes::Cube());
    // Face 0 (0 2 3 1), then face 4 (0 4 6 2), then face 2 (0 1 5 4).
    EXPECT_EQ(Ring(0), (std::vector<int32_t>{2, 4, 1}));
    EXPECT_EQ(Ring(0), (std::vector<int32_t>{2, 4, 1})) << "nothing carries over between calls";
}

struct ValenceCase {
    const char* name;
    std::function<MeshData()> mesh;
    int32_t vertex;
    std::vector<int32_t> neighbours;
};

const ValenceCase kValenceCases[] = {
    {"OctahedronApex", [] { return meshes::Bipyramid(4); }, 4, {0, 1, 2, 3}},
    {"OctahedronRim", [] { return meshes::Bipyramid(4); }, 0, {1, 3, 4, 5}},
    {"PentagonalApex", [] { return meshes::Bipyramid(5); }, 6, {0, 1, 2, 3, 4}},
    {"TetrahedraTouchingAtOneVertex",
     [] {
         // Only the fan of the lowest face holding vertex 0 is walked.
         return FaceList(std::vector<Vec3f>(7, Vec3f{0, 0, 0}),
                         {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}, {0, 5, 4}, {0, 4, 6}, {0, 6, 5}, {4, 5, 6}});
     },
     0,
     {1, 2, 3}},
    {"InNoFace",
     [] {
         return FaceList(std::vector<Vec3f>(4, Vec3f{0, 0, 0}), {{0, 1, 2}});
     },
     3,
     {}},
};

class RingValenceTest : public GetRingTest, public testing::WithParamInterface<ValenceCase> {};

TEST_P(RingValenceTest, HoldsEachNeighbourOnce) {
    UseSource(GetParam().mesh());
    EXPECT_EQ(Sorted(Ring(GetParam().vertex)), GetParam().neighbours);
}

INSTANTIATE_TEST_SUITE_P(Fans, RingValenceTest, testing::ValuesIn(kValenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Vertex 0 at corners 0 and 3 of face 0 (0 1 2 0 3 4); face 1 (1 0 5) lies
// along its edge 0 -> 1. Corner 0 gives 1, leads into face 1 (giving 5), and
// its predecessor gives 4; corner 3 would have given 3 and 2.
TEST_F(GetRingTest, FaceHoldingTheVertexTwiceUsesItsFirstCorner) {
    UseSource(FaceList(std::vector<Vec3f>(6, Vec3f{0, 0, 0}), {{0, 1, 2, 0, 3, 4}, {1, 0, 5}}));
    EXPECT_EQ(Ring(0), (std::vector<int32_t>{1, 5, 4}));
}

// The vertex follows and precedes itself; it is kept from both walks.
TEST_F(GetRingTest, OneCornerFaceGivesTheVertexItself) {
    UseSource(FaceList({{0, 0, 0}}, {{0}}));
    EXPECT_EQ(Ring(0), (std::vector<int32_t>{0, 0}));
}

// Every face order puts the start face somewhere else along the border.
TEST_F(GetRingTest, BorderVerticesOfAnOpenGridGetEveryNeighbourOnce) {
    const MeshData grid = meshes::Grid(3, 3);
    const std::vector<std::function<int(int)>> orders = {[](int f) { return f; }, [](int f) { return 8 - f; },
                                                         [](int f) { return (f * 5) % 9; }};
    for (std::size_t order = 0; order < orders.size(); ++order) {
        MeshData shuffled = grid;
        for (int f = 0; f < 9; ++f) shuffled.faces[orders[order](f)] = grid.faces[f];
        UseSource(shuffled);
        for (int32_t v = 0; v < 16; ++v) {
            SCOPED_TRACE("order " + std::to_string(order) + ", vertex " + std::to_string(v));
            const std::vector<int> expected = meshes::EdgeNeighbours(grid, v);
            EXPECT_EQ(Sorted(Ring(v)), std::vector<int32_t>(expected.begin(), expected.end()));
        }
    }
}

// Around the top apex of a pentagonal bipyramid the walk goes from face 0
// through faces 4, 3, 2, 1 back to 0, appending 0, 4, 3, 2, 1.
class BrokenAdjacencyTest : public GetRingTest {
protected:
    void SetUp() override {
        GetRingTest::SetUp();
        UseSource(meshes::Bipyramid(5));
        ASSERT_EQ(Ring(kApex), (std::vector<int32_t>{0, 4, 3, 2, 1}));
    }
    static constexpr int32_t kApex = 5;
    static constexpr int kApexCorner = 2;
};

TEST_F(BrokenAdjacencyTest, WalkStopsAtAFaceWithoutTheVertex) {
    Corner(3, kApexCorner).adjacentFace = 7;  // a bottom face
    EXPECT_EQ(Ring(kApex), (std::vector<int32_t>{0, 4, 3})) << "and no backward walk follows";
}

TEST_F(BrokenAdjacencyTest, WalkStopsAtAVisitedFaceThatIsNotTheStart) {
    Corner(2, kApexCorner).adjacentFace = 3;  // back and forth between faces 3 and 2
    EXPECT_EQ(Ring(kApex), (std::vector<int32_t>{0, 4, 3, 2}));
}

TEST_F(BrokenAdjacencyTest, FaceIndexOutsideTheFacesIsABorder) {
    // The backward walk from face 0 finds the other faces the other way round;
    // the last one's preceding vertex, 0, is in the ring already.
    for (int32_t missing : {-1, 99}) {
        SCOPED_TRACE(missing);
        Corner(0, kApexCorner).adjacentFace = missing;
        EXPECT_EQ(Ring(kApex), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    }
}

TEST_F(GetRingTest, ApexOfAHundredThousandFacesIsGatheredInLinearTime) {
    const int n = 100000;
    UseSource(meshes::Bipyramid(n));
    const std::vector<int32_t> ring = Ring(n);
    ASSERT_EQ(ring.size(), static_cast<std::size_t>(n));
    std::vector<int32_t> rim(n);
    for (int i = 0; i < n; ++i) rim[i] = i;
    EXPECT_EQ(Sorted(ring), rim);
    EXPECT_EQ(Sorted(Ring(0)), (std::vector<int32_t>{1, n - 1, n, n + 1}));
}

}  // namespace
