// Each format through its writer and reader: the mesh that comes back, with
// awkward floats that a rounding parser or writer would change.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "formats/ForeignMesh.h"
#include "formats/MeshFormat.h"
#include "tests/formats/MeshComparison.h"
#include "tests/support/TestName.h"

namespace {

using formatstest::AsFans;
using formatstest::CornerUvBits;
using formatstest::FaceMaterials;
using formatstest::FaceVertices;
using formatstest::PositionBits;

// A pentagon, a quad and a triangle around shared points, numbered in order of
// first use, so a format that numbers its vertices by first use (STL, glTF)
// gives the same numbers back.
vornhost::MeshData AwkwardMesh() {
    vornhost::MeshData mesh;
    const float kSmallestSubnormal = std::numeric_limits<float>::denorm_min();
    mesh.positions = {
        {kSmallestSubnormal, -0.0f, 0.0f},
        {1.17549435e-38f, -2.50000054e-40f, 123456.789f},  // the smallest normal, a subnormal
        {0.333333343f, 3.40282347e38f, -1.00000012f},      // 9 significant digits, the largest float
        {16777216.0f, 0.1f, -7.0e-10f},
        {-3.40282347e38f, 2.71828175f, 1.0e-7f},
        {4.5f, -0.0f, 8.0e-39f},
        {-1.5f, 9.99999944e-11f, 65504.0f},
    };
    mesh.faces = {
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0},
        {{{0, 5}, {4, 6}, {5, 7}, {6, 8}}, 1},
        {{{6, 9}, {5, 10}, {2, 11}}, 1},
    };
    // v from 0.5 to 1 survives glTF's turn of the axis (1 - v, and back) exactly.
    mesh.uvs = {{1.0e-45f, 0.5f},           {0.1f, 0.6f}, {-0.0f, 0.70000001f}, {3.0e38f, 1.0f},
                {0.333333343f, 0.75f},      {2.5f, 0.9f}, {0.2f, 0.55f},        {1.17549435e-38f, 0.8f},
                {12345.6787f, 0.99999994f}, {0.0f, 0.5f}, {0.7f, 0.625f},       {-0.25f, 0.875f}};
    mesh.materials.resize(2);
    mesh.materials[0].name = "stone";
    mesh.materials[1].name = "moss \"green\"";
    return mesh;
}

struct FormatCase {
    const char* name;
    MeshFormat format;
    bool polygons;   // n-gons stay n-gons; otherwise they come back as fans
    bool uvs;        // texture coordinates at every corner
    bool materials;  // material names, and each face's
};

class FormatRoundTripTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatRoundTripTest, GivesBackTheMeshItHolds) {
    const FormatCase& c = GetParam();
    const vornhost::MeshData source = AwkwardMesh();
    std::ostringstream file;
    WriteForeignMesh(file, c.format, source);
    const vornhost::MeshData read = ReadForeignMesh(c.format, file.str(), "-", "round-trip");

    const vornhost::MeshData expected = c.polygons ? source : AsFans(source);
    EXPECT_EQ(PositionBits(read), PositionBits(expected));
    EXPECT_EQ(FaceVertices(read), FaceVertices(expected));
    if (c.uvs) {
        EXPECT_EQ(CornerUvBits(read), CornerUvBits(expected));
    } else {
        EXPECT_TRUE(read.uvs.empty());
    }
    if (c.materials) {
        ASSERT_EQ(read.materials.size(), 2u);
        EXPECT_EQ(read.materials[0].name, "stone");
        EXPECT_EQ(read.materials[1].name, "moss \"green\"");
        EXPECT_EQ(FaceMaterials(read), FaceMaterials(expected));
    } else {
        EXPECT_TRUE(read.materials.empty());
    }
}

TEST_P(FormatRoundTripTest, KeepsAMeshWithoutTextureCoordinatesWithoutThem) {
    vornhost::MeshData source = AwkwardMesh();
    source.uvs.clear();
    source.materials.clear();
    for (vornhost::MeshFace& face : source.faces) face.material = 0;
    std::ostringstream file;
    WriteForeignMesh(file, GetParam().format, source);
    const vornhost::MeshData read = ReadForeignMesh(GetParam().format, file.str(), "-", "round-trip");
    EXPECT_TRUE(read.uvs.empty());
    EXPECT_TRUE(read.materials.empty());
    EXPECT_EQ(PositionBits(read), PositionBits(source));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, FormatRoundTripTest, testing::ValuesIn(std::vector<FormatCase>{
    {"PLY text",     MeshFormat::Ply,       true,  true,  false},
    {"PLY binary",   MeshFormat::PlyBinary, true,  true,  false},
    {"STL text",     MeshFormat::Stl,       false, false, false},
    {"STL binary",   MeshFormat::StlBinary, false, false, false},
    {"OFF",          MeshFormat::Off,       true,  false, false},
    {"glTF text",    MeshFormat::Gltf,      false, true,  true},
    {"GLB",          MeshFormat::Glb,       false, true,  true},
}), [](const testing::TestParamInfo<FormatCase>& info) { return testsupport::TestName(info.param.name); });
// clang-format on

}  // namespace
