// The weld rules: which points of a subdivision become one vertex, what the
// rule reports, and that the rules by position do not depend on where the
// model sits while the key rule does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesh/VertexIndex.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/support/TestName.h"

namespace {

using vornhost::MeshData;

// Two unit quads side by side at x = left, each with its own copies of the
// two corners they would share; the second quad's copies sit dz higher. Kept
// apart, the subdivision makes 9 + 9 vertices; welded, the two corners and the
// midpoint of the edge between them join the first quad's: 15 vertices.
MeshData NearlySharedEdge(float left, float dz) {
    MeshData mesh;
    mesh.positions = {{left, 0, 0},      {left + 1, 0, 0}, {left + 1, 1, 0}, {left, 1, 0},
                      {left + 1, 0, dz}, {left + 2, 0, 0}, {left + 2, 1, 0}, {left + 1, 1, dz}};
    mesh.faces.push_back({{{0, 0}, {1, 0}, {2, 0}, {3, 0}}});
    mesh.faces.push_back({{{4, 0}, {5, 0}, {6, 0}, {7, 0}}});
    return mesh;
}

struct WeldCase {
    const char* name;
    float left;
    float dz;  // binary fractions, so that a distance bound can equal them
    WeldRule rule;
    int vertices;
    bool welded;  // the three copies joined, dz apart
};

void PrintTo(const WeldCase& c, std::ostream* os) { *os << c.name; }

// The key's resolution is 2^-20 near the origin, 2^-6 at x = 10000 and 2^-1
// at x = 500000.
const WeldCase kWeldCases[] = {
    {"origin key keeps 1/256 apart", 0, 0x1p-8f, WeldRule::Key(), 18, false},
    {"origin distance 0.01 welds", 0, 0x1p-8f, WeldRule::Within(0.01L), 15, true},
    {"x 10000 key welds 1/256", 10000, 0x1p-8f, WeldRule::Key(), 15, true},
    {"x 10000 exact keeps apart", 10000, 0x1p-8f, WeldRule::Exact(), 18, false},
    {"x 10000 distance 0.001 keeps apart", 10000, 0x1p-8f, WeldRule::Within(0.001L), 18, false},
    {"x 10000 distance equal to the gap welds", 10000, 0x1p-8f, WeldRule::Within(0x1p-8L), 15, true},
    {"x 500000 key welds 1/8", 500000, 0x1p-3f, WeldRule::Key(), 15, true},
    {"x 500000 exact keeps apart", 500000, 0x1p-3f, WeldRule::Exact(), 18, false},
    {"x 500000 distance just below the gap keeps apart", 500000, 0x1p-3f, WeldRule::Within(0.1249L), 18, false},
    {"x 500000 distance 0 is exact", 500000, 0x1p-3f, WeldRule::Within(0), 18, false},
};

class WeldModeTest : public MeltTest, public testing::WithParamInterface<WeldCase> {};

TEST_P(WeldModeTest, JoinsTheNearlySharedEdgeAsTheRuleSays) {
    const WeldCase& c = GetParam();
    core.smooth = false;
    core.SetWeldRule(c.rule);
    AddSelected(NearlySharedEdge(c.left, c.dz));
    core.Melt();
    const MeshData result = Read(core.LastResult());
    EXPECT_EQ(result.positions.size(), static_cast<std::size_t>(c.vertices));
    EXPECT_EQ(core.LastDivide().vertices, c.vertices);
    const WeldStatistics& welds = core.LastDivide().welds;
    EXPECT_EQ(welds.welded, c.welded ? 3 : 0);
    EXPECT_EQ(welds.maxDistance, c.welded ? c.dz : 0.0L);
    if (c.welded) {
        // The first quad's corner made the vertex, so it keeps its position.
        EXPECT_EQ(result.positions[result.faces[4].corners[0].vertex].z, 0.0f) << "second quad's first corner";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WeldModeTest, testing::ValuesIn(kWeldCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST(WeldByDistance, APointJoinsTheLowestNumberedVertexInReachAndNoChainForms) {
    VertexIndex index;
    index.SetWeldRule(WeldRule::Within(1.0L));
    EXPECT_EQ(index.AddVertex(0, 0, 0), 0);
    EXPECT_EQ(index.AddVertex(1.5f, 0, 0), 1);
    EXPECT_EQ(index.AddVertex(0.75f, 0, 0), 0) << "within reach of both: the lower number";
    EXPECT_EQ(index.AddVertex(2.25f, 0, 0), 1) << "1.5 from vertex 0's point, though 0.75 from a joined one";
    EXPECT_EQ(index.AddVertex(3.0f, 0, 1.0f), 2) << "x is beyond reach";
    EXPECT_EQ(index.AddVertex(-1.0f, 1.0f, -1.0f), 0) << "every coordinate at exactly the distance";
    EXPECT_EQ(index.Vertex(0).x, 0.0f) << "a vertex keeps the point that made it";
    EXPECT_EQ(index.Welds().welded, 3);
    EXPECT_EQ(index.Welds().maxDistance, 1.0L);

    EXPECT_EQ(index.AddVertex(0.75f, 0, 0), 0);
    EXPECT_EQ(index.Welds().welded, 3) << "a point met again is counted once";
}

TEST(WeldByDistance, ReachesAcrossCellBordersAndFarFromTheOrigin) {
    VertexIndex index;
    index.SetWeldRule(WeldRule::Within(0.5L));
    // Cells are 1 wide: 0.999 and 1.001 lie in neighbouring cells.
    EXPECT_EQ(index.AddVertex(0.999f, -0.001f, 3e30f), 0);
    EXPECT_EQ(index.AddVertex(1.001f, 0.001f, 3e30f), 0);
    EXPECT_EQ(index.AddVertex(1.001f, 0.001f, std::nextafter(3e30f, 0.0f)), 1) << "3e30's float neighbour is far";
}

TEST(WeldExactly, OnlyEqualPositionsJoinAndNegativeZeroIsZero) {
    VertexIndex index;
    index.SetWeldRule(WeldRule::Exact());
    EXPECT_EQ(index.AddVertex(0, 0, 0), 0);
    EXPECT_EQ(index.AddVertex(-0.0f, 0, -0.0f), 0);
    EXPECT_EQ(index.AddVertex(0, 0, 0x1p-149f), 1);
    EXPECT_EQ(index.AddVertex(0, 1, 0), 2) << "the same key as (0, 0, 1000) matters not";
    EXPECT_EQ(index.AddVertex(0, 0, 1000), 3);
    EXPECT_EQ(index.AddVertex(3e38f, 0, 0), 4) << "no key, so no key out of range";
    EXPECT_EQ(index.Welds().welded, 0);
}

TEST(WeldByKey, CountsWhatTheKeyMergedAndEmptyingForgetsIt) {
    VertexIndex index;
    index.SetWeldRule(WeldRule::Key());
    EXPECT_EQ(index.AddVertex(100, 0, 5), 0);
    EXPECT_EQ(index.AddVertex(100, 0, 5.00002f), 0);
    EXPECT_EQ(index.AddVertex(100, 0, 5), 0);
    EXPECT_EQ(index.Welds().welded, 1);
    EXPECT_EQ(index.Welds().maxDistance, static_cast<long double>(5.00002f) - 5.0L);
    index.Clear();
    EXPECT_EQ(index.Welds().welded, 0);
    EXPECT_EQ(index.Welds().maxDistance, 0.0L);
}

}  // namespace
