// Reading files as other programs write them: the weld of repeated points,
// the forms each reader accepts, and the errors it gives for broken files.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/ForeignMesh.h"
#include "formats/FormatError.h"
#include "formats/LittleEndian.h"
#include "tests/formats/MeshComparison.h"
#include "tests/support/TestName.h"

namespace {

using formatstest::FaceVertices;
using formatstest::PositionBits;

// Two triangles on a shared edge, a point given as -0 and one a float's step
// away from another: only bit-identical points become one vertex.
std::string BinaryStl() {
    // The -0.0f has the bits 0x80000000, so this corner stays apart from the 1 1 0 of the third
    // triangle, though == calls the two equal.
    const float triangles[2][3][3] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {1, 1, -0.0f}, {0, 1, 0}},
    };
    // A binary STL opens with 80 free header bytes. Spaces keep it from starting with "solid", the
    // word that opens the text form; both forms are read as MeshFormat::Stl, so only the bytes
    // tell them apart.
    std::string bytes(80, ' ');
    // The count covers the two triangles of the loop and the one appended after it. At 50 bytes a
    // triangle the file comes to 84 + 3 * 50 = 234 bytes.
    AppendUint32(bytes, 3);
    for (const auto& triangle : triangles) {
        // The facet normal comes before the points; zeros fill its place, as no test here looks at
        // it.
        for (int k = 0; k < 3; ++k) AppendFloatBits(bytes, 0);
        for (const auto& point : triangle) {
            for (const float value : point) AppendFloatBits(bytes, value);
        }
        // The two attribute bytes close each record; without them the next triangle would be read
        // two bytes out of step.
        AppendUint16(bytes, 0);
    }
    // The third: the shared edge's first point, with x one step above 1.
    for (int k = 0; k < 3; ++k) AppendFloatBits(bytes, 0);
    // 0x3f800001 is 1 + 2^-23, about 1.00000012, which is how the text form below spells it, so
    // both forms hold the same bits.
    for (const float value : {std::bit_cast<float>(0x3f800001u), 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f}) {
        AppendFloatBits(bytes, value);
    }
    AppendUint16(bytes, 0);
    return bytes;
}

constexpr char kTextStl[] =
    "solid two\n"
    "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n endloop\nendfacet\n"
    "facet normal 0 0 1\n outer loop\n  vertex 1 0 0\n  vertex 1 1 -0\n  vertex 0 1 0\n endloop\nendfacet\n"
    "facet normal 0 0 1\n outer loop\n  vertex 1.00000012 0 0\n  vertex 0 1 0\n  vertex 1 1 0\n endloop\nendfacet\n"
    "endsolid two\n";

TEST(StlWeldTest, JoinsBitIdenticalPointsOnlyInBothForms) {
    // 0 0 0, 1 0 0, 0 1 0, 1 1 -0, then the stepped point and 1 1 0 apart.
    const std::vector<std::vector<std::int32_t>> faces{{0, 1, 2}, {1, 3, 2}, {4, 2, 5}};
    for (const vornhost::MeshData& mesh : {ReadForeignMesh(MeshFormat::Stl, BinaryStl(), "-", "binary"),
                                           ReadForeignMesh(MeshFormat::Stl, kTextStl, "-", "text")}) {
        // Nine corners hold six distinct points: 1 0 0 and 0 1 0 recur in the second triangle, and
        // 0 1 0 again in the third.
        EXPECT_EQ(mesh.positions.size(), 6u);
        EXPECT_EQ(FaceVertices(mesh), faces);
        // Compared as bits, because a float comparison would also pass if the sign of the zero
        // were lost.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mesh.positions[3].z), 0x80000000u);
        EXPECT_TRUE(mesh.uvs.empty());
    }
}

// In the face rows the flags list comes first: "0 3 0 1 2" is an empty one and then three indices,
// "2 7 7 4 3 2 4 0" is two flags and then four. The weld turns file vertex 3 into 1 and so moves 4
// down to 3, which makes the second face 1 2 3 0.
TEST(PlyReadTest, TakesUvNamesAndListsPastOtherPropertiesAndWeldsRepeatedPoints) {
    // Vertex 3 repeats vertex 1 with another texture coordinate, as exporters
    // split a seam; a colour and a second list sit between the wanted values.
    const std::string ply =
        "ply\nformat ascii 1.0\ncomment from a scanner\n"
        "element vertex 5\nproperty double x\nproperty double y\nproperty double z\n"
        "property uchar red\nproperty float u\nproperty float v\n"
        "element face 2\nproperty list uchar int flags\nproperty list uchar int vertex_indices\n"
        "element camera 1\nproperty float view\nend_header\n"
        "0 0 0 255 0 0\n1 0 0 255 1 0\n1 1 0 255 1 1\n1 0 0 255 0.25 0.5\n0.1000000000000000055511 2 0 0 0 1\n"
        "0 3 0 1 2\n2 7 7 4 3 2 4 0\n7\n";
    const vornhost::MeshData mesh = ReadForeignMesh(MeshFormat::Ply, ply, "-", "scan.ply");
    EXPECT_EQ(FaceVertices(mesh), (std::vector<std::vector<std::int32_t>>{{0, 1, 2}, {1, 2, 3, 0}}));
    // An assertion that stops the test, since the next line indexes the fourth position.
    ASSERT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.positions[3].x, 0.1f);  // a double's text, rounded once to the nearest float
    // This corner was file vertex 3: it now shares position 1 but must keep its own u of 0.25,
    // while the first face's corner there keeps 1.
    const vornhost::MeshCorner seam = mesh.faces[1].corners[0];
    EXPECT_EQ(mesh.uvs.at(static_cast<std::size_t>(seam.uv)).u, 0.25f);
    EXPECT_EQ(mesh.uvs.at(static_cast<std::size_t>(mesh.faces[0].corners[1].uv)).u, 1.0f);
}

TEST(OffReadTest, ReadsCountsOnTheHeaderLineCommentsAndColours) {
    const std::string off =
        "COFF 4 1 0 # a quad with colours\n"
        "0 0 0 1 0 0 1\n1 0 0 1 0 0 1\n\n1 1 0 1 0 0 1\n0 1 0 1 0 0 1\n"
        "4 0 1 2 3 255 0 0\n";
    const vornhost::MeshData mesh = ReadForeignMesh(MeshFormat::Off, off, "-", "quad.off");
    EXPECT_EQ(FaceVertices(mesh), (std::vector<std::vector<std::int32_t>>{{0, 1, 2, 3}}));
    // Four points of three coordinates; the four colour values after each point must not add to
    // them.
    EXPECT_EQ(PositionBits(mesh).size(), 12u);
}

struct BrokenCase {
    // Holds spaces for reading; TestName turns it into the name that the test is registered under.
    const char* name;
    MeshFormat format;
    std::string bytes;
    // Only a part of the expected error text, so a case can leave out the wording around it.
    const char* message;
};

class BrokenFileTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFileTest, FailsWithWhereAndWhy) {
    const BrokenCase& c = GetParam();
    try {
        ReadForeignMesh(c.format, c.bytes, "-", "in");
        // Reached only if the read succeeds. An exception of another type is not caught below and
        // fails the test too.
        FAIL() << "read without an error";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

constexpr char kPlyHead[] =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
    "element face 1\nproperty list uchar int vertex_indices\nend_header\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, BrokenFileTest,
    testing::ValuesIn(std::vector<BrokenCase>{
        {"OFF without header", MeshFormat::Off, "3 1 0\n", "in:1: expected the OFF header"},
        {"OFF cut short", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n", "in: ends after 2 of its vertices"},
        {"OFF missing vertex", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
         "in:6: vertex 3 does not exist"},
        {"OFF two corners", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n2 0 1\n", "3 corners or more"},
        {"OFF infinite", MeshFormat::Off, "OFF\n3 1 0\n0 0 0\n1e39 0 0\n0 1 0\n3 0 1 2\n",
         "in:4: the number '1e39' is not a finite 32-bit float"},
        {"PLY bad number", MeshFormat::Ply, std::string(kPlyHead) + "0 0 0\n1 zero 0\n0 1 0\n3 0 1 2\n",
         "in:11: expected a number, found 'zero'"},
        {"PLY short list", MeshFormat::Ply, std::string(kPlyHead) + "0 0 0\n1 0 0\n0 1 0\n4 0 1 2\n",
         "fewer items than it says"},
        {"PLY without z", MeshFormat::Ply,
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n0 0\n",
         "lacks x, y or z"},
        {"PLY header unended", MeshFormat::Ply, "ply\nformat ascii 1.0\nelement vertex 0\n", "no end_header"},
        {"PLY binary cut short", MeshFormat::PlyBinary,
         "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
         "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n\x01\x02",
         "in: a face refers to a vertex it does not have"},
        {"STL empty", MeshFormat::Stl, "", "in: empty: no 'solid'"},
        {"PLY empty", MeshFormat::Ply, "\n\n", "in: empty: no PLY header"},
        {"PLY header in capitals", MeshFormat::Ply, "PLY\nformat ascii 1.0\nend_header\n",
         "in:1: expected the PLY header"},
        {"STL text unended", MeshFormat::Stl,
         "solid a\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n endloop\n",
         "ends inside a solid"},
        {"STL text stray word", MeshFormat::Stl, "solid a\nfacet normal 0 0 1\nvertex 0 0 0\n",
         "in:3: unexpected 'vertex'"},
        {"GLB garbage", MeshFormat::Glb, "glTF\x02\0\0\0garbage", "not a glTF 2 (binary, GLB) file that can be read"},
        {"glTF not JSON", MeshFormat::Gltf, "{\"asset\": ", "not a glTF 2 (text) file that can be read"},
    }),
    [](const testing::TestParamInfo<BrokenCase>& info) { return testsupport::TestName(info.param.name); });

}  // namespace
