// Per-face materials as the subdivision carries them from source to result.
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

using vornhost::Material;

const Material kRed{"red", {255, 0, 0, 255}};
const Material kGreen{"green", {0, 255, 0, 255}};

class MaterialTest : public HostTest {
protected:
    // Three triangles painted green, red, green from a two-material table.
    tsxHandle PaintedSource() {
        vornhost::MeshData mesh;
        mesh.positions = CubeVertices();
        mesh.faces = {{{{0, 0}, {1, 0}, {2, 0}}, 1}, {{{2, 0}, {1, 0}, {3, 0}}, 0}, {{{3, 0}, {1, 0}, {4, 0}}, 1}};
        mesh.materials = {kRed, kGreen};
        return host().CreatePolyhedron(mesh);
    }
    const Material& MaterialOfFace(tsxHandle polyh, int face) {
        return host().FindPolyhedron(polyh)->MaterialAt(tsxPolyhGetFaceptrArray(polyh)[face]->materialIndex);
    }
};

TEST_F(MaterialTest, GetAndPaintCarryMaterialsAcross) {
    const tsxHandle source = PaintedSource();
    const tsxHandle target = HandOverPolyhedron(CubeVertices(), {{0, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 5}});
    tsxPolyhInitializeMaterials(target);
    tsxHandle material = 0;
    ASSERT_EQ(tsxMaterialCreate(&material), 1);

    // Target face q takes the material of source face q % 3, as the subdivision does.
    for (int q = 0; q < 4; ++q) {
        const int index = tsxPolyhGetFaceptrArray(source)[q % 3]->materialIndex;
        ASSERT_EQ(tsxPolyhGetMaterial(source, index, material), 1);
        tsxPolyhPaintFace(target, q, material, 1);
    }
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(MaterialOfFace(target, q), MaterialOfFace(source, q % 3));
    }
    // The default material of the initialisation, then each new material once.
    EXPECT_EQ(host().FindPolyhedron(target)->materials(),
              (std::vector<Material>{vornhost::DefaultMaterial(), kGreen, kRed}));
}

TEST_F(MaterialTest, IndexOutsideTheTableGivesTheDefault) {
    const tsxHandle source = PaintedSource();
    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    for (const int index : {2, 40000, 65535, -1}) {
        SCOPED_TRACE(index);
        tsxPolyhGetMaterial(source, 0, material);
        ASSERT_EQ(*host().FindMaterial(material), kRed);
        tsxPolyhGetMaterial(source, index, material);
        EXPECT_EQ(*host().FindMaterial(material), vornhost::DefaultMaterial());
    }
    EXPECT_EQ(tsxPolyhGetMaterial(source, 0, 987654), 0) << "no such material handle";
}

TEST_F(MaterialTest, InitializeGivesEveryFaceAValidMaterial) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), {{0, 1, 2}, {2, 1, 3}});
    tsxPolyhGetFaceptrArray(polyh)[1]->materialIndex = 40000;
    EXPECT_TRUE(host().FindPolyhedron(polyh)->materials().empty());
    tsxPolyhInitializeMaterials(polyh);
    EXPECT_EQ(host().FindPolyhedron(polyh)->materials(), std::vector<Material>{vornhost::DefaultMaterial()});
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[1]->materialIndex, 0);

    const tsxHandle painted = PaintedSource();
    tsxPolyhInitializeMaterials(painted);
    EXPECT_EQ(host().FindPolyhedron(painted)->materials().size(), 2u) << "an existing table is kept";
    EXPECT_EQ(tsxPolyhGetFaceptrArray(painted)[0]->materialIndex, 1);
}

TEST_F(MaterialTest, PaintingOutsideTheFacesChangesNothing) {
    const tsxHandle polyh = PaintedSource();
    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    *host().FindMaterial(material) = Material{"blue", {0, 0, 255, 255}};
    tsxPolyhPaintFace(polyh, 3, material, 1);
    tsxPolyhPaintFace(polyh, -1, material, 1);
    EXPECT_EQ(host().FindPolyhedron(polyh)->materials().size(), 2u);
    tsxPolyhPaintFace(polyh, 2, material, 1);
    EXPECT_EQ(MaterialOfFace(polyh, 2).name, "blue");
}

// A full table, as a subdivision of a mesh with 65536 materials paints it: each
// face a new material, then each an existing one (a search of the whole table
// per face took seconds here), then one more than the 16-bit index holds.
TEST_F(MaterialTest, PaintingFillsAFullTableAndFindsEveryEntry) {
    constexpr int kMaterials = 65536;
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), FaceList(kMaterials, {0, 1, 2}));
    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    const auto numbered = [](int n) { return Material{std::string("m").append(std::to_string(n)), {255, 0, 0, 255}}; };
    for (int f = 0; f < kMaterials; ++f) {
        *host().FindMaterial(material) = numbered(f);
        tsxPolyhPaintFace(polyh, f, material, 1);
    }
    for (int f = 0; f < kMaterials; ++f) {
        *host().FindMaterial(material) = numbered(kMaterials - 1 - f);
        tsxPolyhPaintFace(polyh, f, material, 1);
    }
    ASSERT_EQ(host().FindPolyhedron(polyh)->materials().size(), size_t{kMaterials});
    for (int f = 0; f < kMaterials; f += 4099) {
        EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[f]->materialIndex, kMaterials - 1 - f) << f;
    }
    *host().FindMaterial(material) = Material{"m0", {255, 0, 0, 254}};  // differs in alpha only
    tsxPolyhPaintFace(polyh, 0, material, 1);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[0]->materialIndex, kMaterials - 1) << "a full table keeps the face";
}

TEST_F(MaterialTest, PaintingFindsTheFirstOfEqualEntriesOfAGivenTable) {
    vornhost::MeshData mesh;
    mesh.positions = CubeVertices();
    mesh.faces = {{{{0, 0}, {1, 0}, {2, 0}}, 0}};
    mesh.materials = {kGreen, kRed, kRed};
    const tsxHandle polyh = host().CreatePolyhedron(mesh);
    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    *host().FindMaterial(material) = kRed;
    tsxPolyhPaintFace(polyh, 0, material, 1);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[0]->materialIndex, 1);
    EXPECT_EQ(host().FindPolyhedron(polyh)->materials().size(), 3u);
}

// A paint remembers its number for the next face of the same material; a
// table set anew since must be searched again.
TEST_F(MaterialTest, PaintingAfterANewTableFindsTheNewNumber) {
    const tsxHandle polyh = PaintedSource();
    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    *host().FindMaterial(material) = kGreen;
    tsxPolyhPaintFace(polyh, 0, material, 1);
    tsxPolyhPaintFace(polyh, 1, material, 1);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[1]->materialIndex, 1);
    host().FindPolyhedron(polyh)->SetMaterials({kGreen});
    tsxPolyhPaintFace(polyh, 2, material, 1);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[2]->materialIndex, 0);
    EXPECT_EQ(host().FindPolyhedron(polyh)->materials().size(), 1u);
}

// One handle whose value changes from face to face, as GetMaterial rewrites
// it: each paint finds the number of the value it holds now, however close
// to the last one painted.
TEST_F(MaterialTest, PaintingThroughAChangingHandleFindsEachValue) {
    const Material kRedHalf{"red", {255, 0, 0, 128}};
    const Material kRed2{"rex", {255, 0, 0, 255}};  // the same length of name
    const Material& kDefault = vornhost::DefaultMaterial();
    struct Case {
        const char* what;
        std::vector<Material> paints;
        std::vector<int> numbers;
        std::vector<Material> table;
    };
    const Case cases[] = {
        {"two alternating", {kRed, kGreen, kRed, kGreen}, {1, 2, 1, 2}, {kDefault, kRed, kGreen}},
        {"the colour changes", {kRed, kRedHalf, kRed, kRedHalf}, {1, 2, 1, 2}, {kDefault, kRed, kRedHalf}},
        {"the name changes", {kRed, kRed2, kRed2, kRed}, {1, 2, 2, 1}, {kDefault, kRed, kRed2}},
        {"back to the first entry", {kRed, kDefault, kDefault, kRed}, {1, 0, 0, 1}, {kDefault, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), FaceList(4, {0, 1, 2}));
        tsxPolyhInitializeMaterials(polyh);
        tsxHandle material = 0;
        ASSERT_EQ(tsxMaterialCreate(&material), 1);
        for (int f = 0; f < 4; ++f) {
            *host().FindMaterial(material) = c.paints[static_cast<size_t>(f)];
            tsxPolyhPaintFace(polyh, f, material, 1);
        }
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[f]->materialIndex, c.numbers[static_cast<size_t>(f)]) << f;
        }
        EXPECT_EQ(host().FindPolyhedron(polyh)->materials(), c.table);
    }
}

}  // namespace
}  // namespace hosttest
