// --keep-borders: which vertices lie on open borders, and that they, and only
// they, keep their positions through every pass.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"
#include "tests/support/TestName.h"

namespace {

using vornhost::MeshData;

MeshData Faces(std::vector<Vec3f> positions, const std::vector<std::vector<int32_t>>& faces) {
    MeshData mesh;
    mesh.positions = std::move(positions);
    for (const auto& face : faces) {
        vornhost::MeshFace added;
        for (const int32_t v : face) added.corners.push_back({v, 0});
        mesh.faces.push_back(added);
    }
    return mesh;
}

// A centre vertex 0 with rim vertices 1 to n around it in z = 0, the centre
// raised so that smoothing moves it; closed joins the last rim vertex to the first.
MeshData Fan(int n, bool closed) {
    std::vector<Vec3f> positions{{0, 0, 1}};
    const float rim[6][2] = {{2, 0}, {1, 2}, {-1, 2}, {-2, 0}, {-1, -2}, {1, -2}};
    for (int k = 0; k < n; ++k) positions.push_back({rim[k][0], rim[k][1], 0});
    std::vector<std::vector<int32_t>> faces;
    for (int k = 1; k < n; ++k) faces.push_back({0, k, k + 1});
    if (closed) faces.push_back({0, n, 1});
    return Faces(positions, faces);
}

// Two closed double cones, one above the other, the upper one's lower apex
// the lower one's upper apex (3): every edge has two faces, though that apex
// is no manifold point.
MeshData ConesMeetingAtAVertex() {
    return Faces(
        {{1, 0, 0}, {0, 1, 0}, {-1, -1, 0}, {0, 0, 1}, {1, 0, 2}, {0, 1, 2}, {-1, -1, 2}, {0, 0, -1}, {0, 0, 3}},
        {{0, 1, 3},
         {1, 2, 3},
         {2, 0, 3},
         {1, 0, 7},
         {2, 1, 7},
         {0, 2, 7},
         {4, 5, 8},
         {5, 6, 8},
         {6, 4, 8},
         {5, 4, 3},
         {6, 5, 3},
         {4, 6, 3}});
}

// An open 3 x 3 grid with its four inner vertices raised: in the plane,
// smoothing would leave them where they are.
MeshData RaisedGrid() {
    MeshData grid = meshes::Grid(3, 3);
    for (const int v : {5, 6, 9, 10}) grid.positions[v].z = 1;
    return grid;
}

// Three quads around one edge (0-1), like pages of a book: the spine has
// three faces and is no border, every other edge is one.
MeshData Book() {
    return Faces({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 1, 1}, {-1, -1, 0}, {-1, -1, 1}},
                 {{0, 2, 3, 1}, {0, 4, 5, 1}, {0, 6, 7, 1}});
}

struct PinCase {
    const char* name;
    MeshData mesh;
    std::set<int> pinned;
};

void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

std::vector<PinCase> PinCases() {
    std::set<int> gridRing;
    for (int v = 0; v < 16; ++v) {
        if (v % 4 == 0 || v % 4 == 3 || v / 4 == 0 || v / 4 == 3) gridRing.insert(v);
    }
    return {
        {"open grid holds its outer ring", RaisedGrid(), gridRing},
        {"closed cube holds nothing", meshes::Cube(), {}},
        {"closed fan holds its rim", Fan(6, true), {1, 2, 3, 4, 5, 6}},
        {"open fan holds its centre too", Fan(4, false), {0, 1, 2, 3, 4}},
        {"cones meeting at a vertex hold nothing", ConesMeetingAtAVertex(), {}},
        {"three pages on one spine hold every end of a one-face edge", Book(), {0, 1, 2, 3, 4, 5, 6, 7}},
    };
}

class BorderPinningTest : public MeltTest, public testing::WithParamInterface<PinCase> {};

TEST_P(BorderPinningTest, BorderVerticesKeepTheirPositionsThroughEveryPass) {
    const PinCase& c = GetParam();
    core.subDivide = false;
    core.passes = 3;
    core.keepBorders = true;
    AddSelected(c.mesh);
    core.Melt();
    const MeshData result = Read(core.LastResult());
    ASSERT_EQ(result.positions.size(), c.mesh.positions.size());
    for (std::size_t v = 0; v < result.positions.size(); ++v) {
        SCOPED_TRACE("vertex " + std::to_string(v));
        const Vec3f& was = c.mesh.positions[v];
        const Vec3f& is = result.positions[v];
        const bool kept = was.x == is.x && was.y == is.y && was.z == is.z;
        EXPECT_EQ(kept, c.pinned.count(static_cast<int>(v)) != 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BorderPinningTest, testing::ValuesIn(PinCases()),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

// The subdivision's new border points (midpoints of border edges) lie on the
// border too, so they are held as well; the default moves them.
TEST_F(MeltTest, HeldBordersOfASubdividedGridStayWhereTheSubdivisionPutThem) {
    core.smooth = false;
    AddSelected(meshes::Grid(2, 2));
    core.Melt();
    const MeshData divided = Read(core.LastResult());

    for (const bool hold : {true, false}) {
        SCOPED_TRACE(hold ? "held" : "not held");
        core.smooth = true;
        core.passes = 2;
        core.keepBorders = hold;
        AddSelected(meshes::Grid(2, 2));
        core.Melt();
        const MeshData melted = Read(core.LastResult());
        ASSERT_EQ(melted.positions.size(), divided.positions.size());
        int border = 0;
        for (std::size_t v = 0; v < divided.positions.size(); ++v) {
            const Vec3f& was = divided.positions[v];
            const Vec3f& is = melted.positions[v];
            const bool onBorder = was.x == 0 || was.x == 2 || was.y == 0 || was.y == 2;
            if (!onBorder) continue;
            ++border;
            EXPECT_EQ(was.x == is.x && was.y == is.y, hold) << "vertex " << v;
        }
        EXPECT_EQ(border, 16);
    }
}

}  // namespace
