// vornsh melt on each format, end to end: the same melt as the OBJ of the
// same shape, the result written in each format, the format chosen by name
// for standard streams, and the errors of broken files and unknown names.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "formats/ForeignMesh.h"
#include "host/objmesh/ObjMesh.h"
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "tests/cli/CommandRunner.h"
#include "tests/cli/TemporaryFolder.h"
#include "tests/formats/MeshComparison.h"
#include "tests/support/TestName.h"

namespace {

using clitest::CommandResult;
using clitest::RunVornsh;
using clitest::TemporaryFolder;
using formatstest::AsFans;
using formatstest::FaceVertices;
using formatstest::PositionBits;

// A house: pentagonal gables and five walls, points numbered in order of first
// use so that every format gives them back in that order.
vornhost::MeshData House() {
    vornhost::MeshData mesh;
    // The first five points form the gable at z = -1.5 and the other five the gable at z = 1.5.
    mesh.positions = {{-1, 0, -1.5f}, {1, 0, -1.5f},     {1, 1.25f, -1.5f}, {0, 2.1f, -1.5f}, {-1, 1.25f, -1.5f},
                      {-1, 0, 1.5f},  {-1, 1.25f, 1.5f}, {0, 2.1f, 1.5f},   {1, 1.25f, 1.5f}, {1, 0, 1.5f}};
    // The two gables come first and the five walls follow. TexturedHouse relies on this order when
    // it gives material 1 to the faces from index 2 on.
    mesh.faces = {
        {{{0, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}}, 0}, {{{5, 0}, {9, 0}, {8, 0}, {7, 0}, {6, 0}}, 0},
        {{{0, 0}, {1, 0}, {9, 0}, {5, 0}}, 0},         {{{1, 0}, {2, 0}, {8, 0}, {9, 0}}, 0},
        {{{2, 0}, {3, 0}, {7, 0}, {8, 0}}, 0},         {{{3, 0}, {4, 0}, {6, 0}, {7, 0}}, 0},
        {{{4, 0}, {0, 0}, {5, 0}, {6, 0}}, 0},
    };
    return mesh;
}

// Gives the OBJ text of a mesh, which the tests use as the reference input for the same shape in
// another format.
std::string ObjText(const vornhost::MeshData& mesh) {
    std::ostringstream out;
    WriteObj(out, vornhost::ObjFromMesh(mesh));
    return out.str();
}

// The string holds raw bytes for the binary formats, so it may contain zeros and must be handled
// by its length.
std::string FileText(MeshFormat format, const vornhost::MeshData& mesh) {
    std::ostringstream out;
    WriteForeignMesh(out, format, mesh);
    return out.str();
}

struct FormatFile {
    const char* name;
    MeshFormat format;
    const char* fileName;    // its extension chooses the format
    const char* formatName;  // for --format and --output-format
    bool polygons;           // holds n-gons; otherwise fans of triangles
};

// Runs each test once per format, with a folder of its own. Formats without polygons get the house
// as fans: two pentagons of 3 triangles and five quads of 2, 16 triangles in place of 7 faces.
class FormatCommandTest : public testing::TestWithParam<FormatFile> {
protected:
    // The shape as this format holds it.
    vornhost::MeshData Shape() const { return GetParam().polygons ? House() : AsFans(House()); }

    TemporaryFolder folder;
};

// The same shape goes in once in the tested format and once as OBJ, and both melts are written as
// OBJ. Equal bytes then show that the reader kept the positions, the faces and their order.
TEST_P(FormatCommandTest, MeltsToTheBytesOfTheObjOfTheSameShape) {
    const FormatFile& f = GetParam();
    folder.Write(f.fileName, FileText(f.format, Shape()));
    folder.Write("shape.obj", ObjText(Shape()));
    const CommandResult fromFormat = RunVornsh(folder, {"melt", f.fileName, "-o", "a.obj", "--passes", "2"});
    const CommandResult fromObj = RunVornsh(folder, {"melt", "shape.obj", "-o", "b.obj", "--passes", "2"});
    ASSERT_EQ(fromFormat.exitCode, 0) << fromFormat.err;
    ASSERT_EQ(fromObj.exitCode, 0) << fromObj.err;
    // A warning would also go to this stream, so an ordinary file must be read without one.
    EXPECT_EQ(fromFormat.err, "");
    EXPECT_EQ(folder.Read("a.obj"), folder.Read("b.obj"));
}

TEST_P(FormatCommandTest, WritesTheMeltOfTheObjInTheFormat) {
    const FormatFile& f = GetParam();
    folder.Write("house.obj", ObjText(House()));
    // This OBJ of the same melt is the reference for the geometry written in the tested format
    // below.
    ASSERT_EQ(RunVornsh(folder, {"melt", "house.obj", "-o", "melted.obj"}).exitCode, 0);
    const CommandResult written = RunVornsh(folder, {"melt", "house.obj", "-o", f.fileName});
    ASSERT_EQ(written.exitCode, 0) << written.err;

    const vornhost::MeshData melted = vornhost::MeshFromObj(ParseObj(folder.Read("melted.obj"), "melted.obj"));
    const vornhost::MeshData read = ReadForeignMesh(f.format, folder.Read(f.fileName), "-", f.fileName);
    // The melt runs on the polygons in both runs, so for a triangle format the fans are made from
    // the melted faces. Fanning the house before the melt would give a different mesh to compare
    // with.
    const vornhost::MeshData expected = f.polygons ? melted : AsFans(melted);
    EXPECT_EQ(PositionBits(read), PositionBits(expected));
    EXPECT_EQ(FaceVertices(read), FaceVertices(expected));
}

// Standard streams have no file name to take an extension from, so both formats are named. With
// subdivision and smoothing off, the geometry has to come out as it went in.
TEST_P(FormatCommandTest, StandardStreamsCarryTheFormatNamed) {
    const FormatFile& f = GetParam();
    const std::string input = FileText(f.format, Shape());
    const CommandResult piped = RunVornsh(folder,
                                          {"melt", "-", "--format", f.formatName, "-o", "-", "--output-format",
                                           f.formatName, "--no-subdivide", "--no-smooth"},
                                          input);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    // The expected mesh is read back from the input bytes, not taken from Shape(), so both sides
    // have passed through the same reader.
    const vornhost::MeshData expected = ReadForeignMesh(f.format, input, "-", "in");
    const vornhost::MeshData read = ReadForeignMesh(f.format, piped.out, "-", "out");
    EXPECT_EQ(PositionBits(read), PositionBits(expected));
    EXPECT_EQ(FaceVertices(read), FaceVertices(expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, FormatCommandTest, testing::ValuesIn(std::vector<FormatFile>{
    {"PLY text",   MeshFormat::Ply,       "house.ply",  "ply",        true},
    {"PLY binary", MeshFormat::PlyBinary, "house.PLY",  "ply-binary", true},
    {"STL text",   MeshFormat::Stl,       "house.stl",  "stl",        false},
    {"STL binary", MeshFormat::StlBinary, "house.Stl",  "stl-binary", false},
    {"OFF",        MeshFormat::Off,       "house.off",  "off",        true},
    {"glTF text",  MeshFormat::Gltf,      "house.gltf", "gltf",       false},
    {"GLB",        MeshFormat::Glb,       "house.glb",  "glb",        false},
}), [](const testing::TestParamInfo<FormatFile>& info) { return testsupport::TestName(info.param.name); });
// clang-format on

// The house with a texture coordinate at every corner (v from 0.5 to 1,
// which glTF's turned axis keeps exactly) and, for glTF, the walls in a
// material of their own after the gables.
vornhost::MeshData TexturedHouse(bool materials) {
    vornhost::MeshData mesh = House();
    // Counts corners across all faces, so no two corners share a coordinate index: 2 x 5 + 5 x 4 =
    // 30 in all.
    std::int32_t uv = 0;
    for (vornhost::MeshFace& face : mesh.faces) {
        for (vornhost::MeshCorner& corner : face.corners) {
            corner.uv = uv;
            // The remainders by 7 and 8 repeat together only after 56 corners, so all 30 pairs
            // differ. Corner 9, for example, gets u = 0.1 x 2 = 0.2 and v = 0.5 + 0.0625 x 1 =
            // 0.5625.
            mesh.uvs.push_back({0.1f * static_cast<float>(uv % 7), 0.5f + 0.0625f * static_cast<float>(uv % 8)});
            ++uv;
        }
    }
    if (materials) {
        mesh.materials.resize(2);
        mesh.materials[0].name = "gable";
        mesh.materials[1].name = "wall";
        for (std::size_t f = 2; f < mesh.faces.size(); ++f) mesh.faces[f].material = 1;
    }
    return mesh;
}

TEST(TexturedFormatCommandTest, TextureCoordinatesAndMaterialsMeltAsTheirObj) {
    // One format of each kind: PLY carries the texture coordinates on polygons, GLB carries them
    // on triangles together with the materials.
    for (const MeshFormat format : {MeshFormat::PlyBinary, MeshFormat::Glb}) {
        const bool gltf = format == MeshFormat::Glb;
        const vornhost::MeshData shape = gltf ? AsFans(TexturedHouse(true)) : TexturedHouse(false);
        TemporaryFolder folder;
        // The extension .bin names none of the formats, so the command has to rely on --format.
        folder.Write("house.bin", FileText(format, shape));
        folder.Write("house.obj", ObjText(shape));
        const std::string name = gltf ? "glb" : "ply-binary";
        ASSERT_EQ(RunVornsh(folder, {"melt", "house.bin", "--format", name, "-o", "a.obj"}).exitCode, 0) << name;
        ASSERT_EQ(RunVornsh(folder, {"melt", "house.obj", "-o", "b.obj"}).exitCode, 0);
        EXPECT_EQ(folder.Read("a.obj"), folder.Read("b.obj")) << name;
        // Two equal files could both have lost the coordinates, so their presence is checked
        // separately. The wall material must appear for GLB only, as the PLY shape was built
        // without materials.
        EXPECT_NE(folder.Read("a.obj").find("vt "), std::string::npos) << name;
        EXPECT_EQ(folder.Read("a.obj").find("usemtl wall") != std::string::npos, gltf) << name;
    }
}

// The warning lists just what the chosen format cannot hold: both for STL, the materials alone for
// PLY and nothing for GLB. Dropping data is no error, so the exit code stays 0, and --quiet
// silences the warning for OFF.
TEST(TexturedFormatCommandTest, AFormatWithoutTextureCoordinatesOrMaterialsSaysItDropsThem) {
    TemporaryFolder folder;
    folder.Write("house.obj", ObjText(TexturedHouse(true)));
    const CommandResult toStl = RunVornsh(folder, {"melt", "house.obj", "-o", "house.stl"});
    EXPECT_EQ(toStl.exitCode, 0);
    EXPECT_EQ(toStl.err,
              "vornsh: warning: the output drops the texture coordinates and the materials: STL (text) has none\n");
    const CommandResult toPly = RunVornsh(folder, {"melt", "house.obj", "-o", "house.ply"});
    EXPECT_EQ(toPly.err, "vornsh: warning: the output drops the materials: PLY (text) has none\n");
    EXPECT_EQ(RunVornsh(folder, {"melt", "house.obj", "-o", "house.glb"}).err, "");
    EXPECT_EQ(RunVornsh(folder, {"melt", "house.obj", "-o", "house.off", "--quiet"}).err, "");
}

// In the table, exit code 1 goes with an input that cannot be read or melted, and 2 with a format
// name the command does not know.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
    int exitCode;
};

class FormatFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FormatFailureTest, FailsWithTheReasonAndWritesNothing) {
    const FailureCase& c = GetParam();
    TemporaryFolder folder;
    // The header promises 3 vertices and 1 face but only two vertices follow. The PLY below is
    // well formed but has a vertex and no faces, and the STL is valid, so it fails only through
    // the options given.
    folder.Write("broken.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n");
    folder.Write("points.ply",
                 "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
                 "property float z\nend_header\n0 0 0\n");
    folder.Write("tri.stl", FileText(MeshFormat::Stl, AsFans(House())));
    std::vector<std::string> args{"melt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandResult result = RunVornsh(folder, args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // The message is matched as a part of the error text, so a row may give only the telling piece
    // of it.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Only the three inputs may be left, which also rules out an empty or half-written out.obj.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"broken.off", "points.ply", "tri.stl"}));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FormatFailureTest,
    testing::ValuesIn(std::vector<FailureCase>{
        {"BrokenFile", {"broken.off", "-o", "out.obj"}, "vornsh: broken.off: ends after 2 of its vertices", 1},
        {"NoFaces", {"points.ply", "-o", "out.obj"}, "points.ply: no faces to melt (1 vertices)", 1},
        {"WrongFormatNamed", {"tri.stl", "--format", "off", "-o", "out.obj"}, "tri.stl:1: expected the OFF header", 1},
        {"ObjNamedStillRefusesOtherFormats",
         {"tri.stl", "--format", "obj", "-o", "out.obj"},
         "this looks like ASCII STL, not OBJ",
         1},
        {"UnknownFormat",
         {"tri.stl", "--format", "3ds", "-o", "out.obj"},
         "--format: must be one of obj, ply, ply-binary, stl, stl-binary, off, gltf, glb, not '3ds'",
         2},
        {"UnknownOutputFormat", {"tri.stl", "-o", "out.obj", "--output-format", "STL"}, "not 'STL'", 2},
    }),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(FormatHelpTest, SaysWhatThisBuildReadsAndWrites) {
    TemporaryFolder folder;
    const CommandResult help = RunVornsh(folder, {"melt", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The newline inside the text is where the help wraps its line, so rewrapping that paragraph
    // breaks this match even if the words stay the same.
    EXPECT_NE(help.out.find("this build reads and writes OBJ, PLY (text and binary), STL (text\nand binary), OFF and "
                            "glTF 2"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("--output-format FMT"), std::string::npos);
}

}  // namespace
