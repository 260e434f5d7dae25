// OBJ text to meshes: every index form, relative indices, material numbering,
// signed zeros, and one error with its line for each kind of bad input.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "obj/ObjReader.h"
#include "tests/obj/ObjTestSupport.h"

namespace {

using objtest::Faces;

// Feeds OBJ text to ParseObj and checks the document or the ObjError that comes back. Three tables
// cover texts that give a mesh, texts with a bad statement, and other file formats that are
// refused as a whole; each row runs as a test of its own. Separate tests cover the notes on
// skipped content and the limits on corners and materials. The rows share a few constant pieces of
// text, whose number of lines enters into the expected error lines.
struct ReadCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    std::string text;
    std::vector<ObjPosition> positions;
    std::vector<ObjTextureCoordinate> uvs;
    // Numbers here start at 0 while the text counts from 1: "f 1/3 2/2 3/1" gives {0, 2}, {1, 1},
    // {2, 0}. A corner without a texture coordinate is listed with uv 0.
    Faces faces;  // {material, {{vertex, uv}, ...}}
    std::vector<std::string> materials;
    std::vector<std::string> libraries;
};

// The values of kTriangleVertices and kTriangleTexture as parsed; a change to one side needs the
// same change to the other.
const std::vector<ObjPosition> kTriangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const std::vector<ObjTextureCoordinate> kTriangleUVs = {{0, 0}, {1, 0}, {0, 1}};

class ReadObjTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadObjTest, GivesTheMesh) {
    const ReadCase& c = GetParam();
    // ParseObj gets the text itself, and the name only says where it is supposed to come from.
    const ObjDocument document = ParseObj(c.text, "case.obj");
    objtest::ExpectPositions(document.positions, c.positions);
    objtest::ExpectUVs(document.uvs, c.uvs);
    EXPECT_EQ(objtest::FacesOf(document), c.faces);
    // The order matters as well as the content, because the material number of a face is a
    // position in this list. A name selected without a following face keeps its place: "unused" is
    // 0, so the face under "used" has material 1.
    EXPECT_EQ(document.materials, c.materials);
    // One entry for each mtllib statement, not for each file: "mtllib a.mtl b.mtl" stays the
    // single entry "a.mtl b.mtl".
    EXPECT_EQ(document.materialLibraries, c.libraries);
}

const char* const kTriangleVertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
const char* const kTriangleTexture = "vt 0 0\nvt 1 0\nvt 0 1\n";
const char* const kNormal = "vn 0 0 1\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ReadObjTest, testing::ValuesIn(std::vector<ReadCase>{
    {"VertexOnly", std::string(kTriangleVertices) + "f 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    {"VertexTexture", std::string(kTriangleVertices) + kTriangleTexture + "f 1/3 2/2 3/1\n",
     kTriangle, kTriangleUVs, {{0, {{0, 2}, {1, 1}, {2, 0}}}}, {}, {}},
    {"VertexTextureNormal", std::string(kTriangleVertices) + kTriangleTexture + kNormal + "f 1/1/1 2/2/1 3/3/1\n",
     kTriangle, kTriangleUVs, {{0, {{0, 0}, {1, 1}, {2, 2}}}}, {}, {}},
    {"VertexNormal", std::string(kTriangleVertices) + kNormal + "f 1//1 2//1 3//1\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    // Relative indices count back from the latest element at the face's line.
    {"NegativeIndices",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nf -3/-2 -2/-1 -1/-1\nv 5 5 5\nvt 2 2\nf -4/-3 -1/-1 1/1\n",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {{0, 0}, {1, 1}, {2, 2}},
     {{0, {{0, 0}, {1, 1}, {2, 1}}}, {0, {{0, 0}, {3, 2}, {0, 0}}}}, {}, {}},
    {"MaterialsNumberedByFirstUse",
     std::string(kTriangleVertices) + "usemtl b\nf 1 2 3\nusemtl a\nf 1 2 3\nusemtl b\nf 3 2 1\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}, {1, {{0, 0}, {1, 0}, {2, 0}}}, {0, {{2, 0}, {1, 0}, {0, 0}}}},
     {"b", "a"}, {}},
    // Faces before the first usemtl take the default material, which is then number 0.
    {"FacesBeforeUsemtl",
     std::string(kTriangleVertices) + "f 1 2 3\nusemtl red\nf 1 2 3\nusemtl Default\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}, {1, {{0, 0}, {1, 0}, {2, 0}}}, {0, {{0, 0}, {1, 0}, {2, 0}}}},
     {"Default", "red"}, {}},
    {"UsemtlWithoutFaceNamesNoFace", std::string(kTriangleVertices) + "usemtl unused\nusemtl used\nf 1 2 3\n",
     kTriangle, {}, {{1, {{0, 0}, {1, 0}, {2, 0}}}}, {"unused", "used"}, {}},
    {"MaterialNameWithSpaces", std::string(kTriangleVertices) + "usemtl  my  metal \t\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {"my  metal"}, {}},
    {"SignedZerosAndNumberForms",
     "v -0 +0 -0.0\nv 1.5E+3 +2 -1e-50\nv 1e-50 .5 5.\nf 1 2 3\n",
     {{-0.0f, 0.0f, -0.0f}, {1500, 2, -0.0f}, {0.0f, 0.5f, 5}}, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    // A homogeneous w or a vertex colour is checked and dropped, as is a vt's w;
    // a vt without v gets 0.
    {"OptionalComponents", "v 1 2 3 1\nv 4 5 6 0.5 0.5 0.5\nv 7 8 9\nvt 0.25\nvt 0.5 0.75 1\nf 1/1 2/2 3/1\n",
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0.25f, 0}, {0.5f, 0.75f}}, {{0, {{0, 0}, {1, 1}, {2, 0}}}}, {}, {}},
    {"IgnoredStatementsAndLayout",
     "# a comment\r\n\r\nmtllib scene.mtl\r\no Cube\r\ng side top\r\ns 1\r\ns off\r\n\tv 0 0 0 # inline\r\n"
     "v  1\t0 0\r\nv 0 1 0\r\nvn 0 0 1\r\n   \r\nf 1 2 3",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {"scene.mtl"}},
    {"MaterialLibrariesKeptAsWritten",
     std::string("mtllib a.mtl b.mtl\n") + kTriangleVertices + "mtllib my lib.mtl\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {"a.mtl b.mtl", "my lib.mtl"}},
    // Texture coordinates that no face uses make no uv array.
    {"UnusedTextureCoordinates", std::string(kTriangleVertices) + kTriangleTexture + "f 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    // Once some face uses them, faces without vt take texture coordinate 0.
    {"SomeFacesWithTexture", std::string(kTriangleVertices) + kTriangleTexture + "f 1 2 3\nf 1/2 2/3 3/1\n",
     kTriangle, kTriangleUVs, {{0, {{0, 0}, {1, 0}, {2, 0}}}, {0, {{0, 1}, {1, 2}, {2, 0}}}}, {}, {}},
    {"DegenerateFaces", std::string(kTriangleVertices) + "f 2\nf 1 3\nf 1 1 1\n",
     kTriangle, {}, {{0, {{1, 0}}}, {0, {{0, 0}, {2, 0}}}, {0, {{0, 0}, {0, 0}, {0, 0}}}}, {}, {}},
    {"Empty", "", {}, {}, {}, {}, {}},
    // Forms that exporters write.
    {"EmptyTextureIndex", std::string(kTriangleVertices) + "f 1/ 2/ 3/\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    {"EmptyNormalIndex", std::string(kTriangleVertices) + kTriangleTexture + "f 1// 2// 3//\nf 1/1/ 2/2/ 3/3/\n",
     kTriangle, kTriangleUVs, {{0, {{0, 0}, {1, 0}, {2, 0}}}, {0, {{0, 0}, {1, 1}, {2, 2}}}}, {}, {}},
    {"ByteOrderMark", "\xef\xbb\xbfv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    {"BackslashContinuation", "v 0 0 0\nv 1 \\\r\n 0 0\nv 0 1 0\nf 1 \\\n2 \\\n 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    {"EmptyUsemtlIsTheDefault", std::string(kTriangleVertices) + "usemtl red\nf 1 2 3\nusemtl\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}, {1, {{0, 0}, {1, 0}, {2, 0}}}}, {"red", "Default"}, {}},
    {"SkippedStatements", std::string(kTriangleVertices) + "l 1 2\np 3\nl 2 3 1\ncstype bspline\ncurv 0 1 1 2\nf 1 2 3\n",
     kTriangle, {}, {{0, {{0, 0}, {1, 0}, {2, 0}}}}, {}, {}},
    {"IsolatedVertexAndNoFaces", "v 1 2 3\n", {{1, 2, 3}}, {}, {}, {}, {}},
}), [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });
// clang-format on

// The statement on line 2, after a comment longer than the head that the
// format check reads.
std::string AfterTheHead(const char* statement) {
    std::string text(4100, ' ');
    // Replaces the first blank and so turns the whole line into a comment, which adds nothing to
    // the document.
    text[0] = '#';
    text += '\n';
    text += statement;
    return text;
}

// A text with one expected error. Where the text holds several faults, the row expects the first
// one in reading order.
struct ErrorCase {
    const char* name;
    std::string text;
    // Counted from 1. For a statement continued with backslashes it is the line where the
    // statement begins.
    std::size_t line;
    // Looked up as a substring, so a row may give just the part that tells its error from others.
    const char* reason;  // a part of the message
};

class ReadObjErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReadObjErrorTest, NamesTheFileAndLine) {
    const ErrorCase& c = GetParam();
    try {
        // The folder in the name shows that the message repeats the name as given and does not
        // shorten it to the last part.
        ParseObj(c.text, "dir/bad.obj");
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test, so a text that is wrongly accepted cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const ObjError& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        EXPECT_EQ(std::string(e.what()), "dir/bad.obj:" + std::to_string(c.line) + ": " + e.reason());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ReadObjErrorTest, testing::ValuesIn(std::vector<ErrorCase>{
    {"TooFewCoordinates", "v 0 0 0\nv 1 2\n", 2, "v needs x y z"},
    {"FiveCoordinates", "v 1 2 3 4 5\n", 1, "v needs x y z"},
    {"SevenCoordinates", "v 1 2 3 4 5 6 7\n", 1, "v needs x y z"},
    {"NotANumber", "v 1 2 x\n", 1, "not a number: 'x'"},
    // Beyond the head that the format check reads, a control byte in a name
    // would go into the written file, which would then read as binary data.
    {"ControlByteInAnObjectName", AfterTheHead("o a\x01" "b\n"), 2, "a name holds a control byte: 'a\\x01b'"},
    {"ControlByteInAMaterialName", AfterTheHead("usemtl \x02\n"), 2, "a name holds a control byte: '\\x02'"},
    {"ControlByteInAMaterialLibrary", AfterTheHead("mtllib a\x1f.mtl\n"), 2, "a name holds a control byte"},
    // Joined from a continued line whose next line is blank.
    {"NameEndingInABackslash", "o a\\\\\n \nf 1\n", 1, "a name ends with a backslash: 'a\\'"},
    {"DecimalComma", "v 1,5 2 3\n", 1, "not a number: '1,5'"},
    {"NaN", "\nv nan 0 0\n", 2, "not a finite 32-bit float: 'nan'"},
    {"Infinity", "v 0 -inf 0\n", 1, "not a finite 32-bit float: '-inf'"},
    {"Overflow", "v 0 0 1e39\n", 1, "not a finite 32-bit float: '1e39'"},
    {"TextureOverflow", "vt 3.5e38\n", 1, "not a finite 32-bit float"},
    {"EmptyTexture", "vt\n", 1, "vt needs u"},
    {"TextureTooLong", "vt 1 2 3 4\n", 1, "vt needs u"},
    {"IndexBeyondVertices", std::string(kTriangleVertices) + "f 1 2 4\n", 4,
     "vertex index 4 out of range (3 defined so far)"},
    {"ForwardReference", "f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", 1, "vertex index 1 out of range (0 defined so far)"},
    {"NegativeBeyondStart", std::string(kTriangleVertices) + "f -4 -1 -2\n", 4, "vertex index -4 out of range"},
    {"IndexZero", std::string(kTriangleVertices) + "f 0 1 2\n", 4, "vertex index 0: indices start at 1"},
    {"NegativeZero", std::string(kTriangleVertices) + "f 1 -0 2\n", 4, "vertex index 0: indices start at 1"},
    {"ZerosThenOneBeyond", std::string(kTriangleVertices) + "f 1 2 0004\n", 4, "vertex index 0004 out of range"},
    {"BeyondEveryInteger", std::string(kTriangleVertices) + "f 1 2 -99999999999999999999999\n", 4,
     "vertex index -99999999999999999999999 out of range (3 defined so far)"},
    {"MinusAlone", std::string(kTriangleVertices) + "f 1 - 2\n", 4, "bad vertex index '-'"},
    {"DoubleMinus", std::string(kTriangleVertices) + "f 1 --2 3\n", 4, "bad vertex index '--2'"},
    {"HugeIndex", std::string(kTriangleVertices) + "f 1 2 99999999999999999999\n", 4, "out of range"},
    {"TextureIndexBeyond", std::string(kTriangleVertices) + "vt 0 0\nf 1/1 2/2 3/1\n", 5,
     "texture coordinate index 2 out of range (1 defined so far)"},
    {"NormalIndexWithoutNormals", std::string(kTriangleVertices) + "f 1//1 2//1 3//1\n", 4,
     "normal index 1 out of range"},
    {"NoCorners", std::string(kTriangleVertices) + "f   # nothing\n", 4, "f needs at least one corner"},
    {"MixedTexture", std::string(kTriangleVertices) + kTriangleTexture + "f 1/1 2 3/3\n", 7,
     "face mixes corners with and without texture coordinates"},
    {"MixedTextureAfterPlainCorner", std::string(kTriangleVertices) + kTriangleTexture + "f 1 2/2 3\n", 7,
     "face mixes"},
    {"NoVertexIndex", std::string(kTriangleVertices) + "f /1 2 3\n", 4, "bad face corner '/1'"},
    {"LetterIndex", std::string(kTriangleVertices) + "f 1 b 3\n", 4, "bad vertex index 'b'"},
    {"PlusIndex", std::string(kTriangleVertices) + "f 1 +2 3\n", 4, "bad vertex index '+2'"},
    {"FourParts", std::string(kTriangleVertices) + kTriangleTexture + kNormal + "f 1/1/1/1 2/2/1 3/3/1\n", 8,
     "bad normal index '1/1'"},
    {"MtllibWithoutName", "mtllib # none\n", 1, "mtllib needs a file name"},
    {"MisspelledKeyword", "vx 1 2 3\n", 1, "unsupported statement 'vx'"},
    {"FirstErrorWins", "v 0 0\nv nan 0 0\n", 1, "v needs x y z"},
    {"UnsupportedStatement", std::string(kTriangleVertices) + "bogus 1 2\n", 4, "unsupported statement 'bogus'"},
    // A continued statement is reported at its first line.
    {"ContinuedStatement", "v 0 0 0\nv 1 \\\n 2\n", 2, "v needs x y z"},
    // Bytes outside printable ASCII show escaped (control bytes and NULs make
    // the file binary data, refused as a whole).
    {"OtherBytesEscaped", "v 1 2 3\x7f\xff\n", 1, "not a number: '3\\x7f\\xff'"},
    {"LongFragmentShortened", "v 1 2 " + std::string(100, '7') + "x\n", 1,
     "not a number: '7777777777777777777777777777777777777777'..."},
    {"TrailingSlashThenMixed", std::string(kTriangleVertices) + kTriangleTexture + "f 1/ 2/2 3/\n", 7, "face mixes"},
}), [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });
// clang-format on

// What the reader passes over is counted, for the command's warnings.
TEST(ReadObjNotesTest, CountsWhatIsSkippedAndDroppedAndKeepsNames) {
    // The order of statements is what the checks below rest on: "o" stands before any face, "g"
    // after the first one, and the two "l" statements have a "p" between them.
    const ObjDocument document =
        ParseObj(std::string("o box\n") + kTriangleVertices + kNormal + "l 1 2\np 3\nl 2 3\ns 1\nf 1//1 2//1 3//1\n" +
                     "g  top lid \nsurf 0 1 0 1 1 2 3\nf 3 2 1\ns off\n",
                 "notes.obj");
    // Kinds are listed by first appearance and counted over the whole text, so the second "l"
    // raises the first entry to 2 and adds none. The o, g, s and vn statements are not in this
    // list; they have notes of their own.
    EXPECT_EQ(document.skipped, (std::vector<ObjSkippedStatements>{{"l", 2}, {"p", 1}, {"surf", 1}}));
    EXPECT_EQ(DescribeSkipped(document.skipped[0]), "skipped 2 line elements (l)");
    // The noun keeps its plural form even for a count of 1.
    EXPECT_EQ(DescribeSkipped(document.skipped[2]), "skipped 1 surfaces (surf)");
    // Counts the vn statements, not their uses: three corners refer to the one normal.
    EXPECT_EQ(document.normals, 1u);
    // Set by "s 1" and still set at the end, although "s off" follows.
    EXPECT_TRUE(document.smoothingGroups);
    // The last member is the number of faces read before the statement, which gives the name its
    // place among the faces: 0 for "box" and 1 for "top lid". Blanks around a name are dropped.
    EXPECT_EQ(document.names, (std::vector<ObjNameStatement>{{"o", "box", 0}, {"g", "top lid", 1}}));

    // Smoothing statements alone, with no group switched on, must leave both notes empty.
    const ObjDocument plain = ParseObj(std::string(kTriangleVertices) + "s off\ns 0\nf 1 2 3\n", "plain.obj");
    EXPECT_TRUE(plain.skipped.empty());
    EXPECT_FALSE(plain.smoothingGroups) << "s off and s 0 name no group";
}

TEST(ReadObjNotesTest, LeadingDefaultMaterialIsToldFromANamedOne) {
    // The first face comes before any usemtl, so the reader adds the default material itself and
    // sets the flag.
    EXPECT_TRUE(
        ParseObj(std::string(kTriangleVertices) + "f 1 2 3\nusemtl red\nf 1 2 3\n", "a.obj").leadingDefaultMaterial);
    // Here the file names the same material. The list of materials looks just as if the reader had
    // added it, so the flag is the only thing that tells the two apart.
    const ObjDocument named = ParseObj(std::string(kTriangleVertices) + "usemtl Default\nf 1 2 3\n", "b.obj");
    EXPECT_FALSE(named.leadingDefaultMaterial);
    EXPECT_EQ(named.materials, std::vector<std::string>{"Default"});
}

struct ForeignCase {
    const char* name;
    // A std::string because some rows hold zero bytes. Those rows pass the length explicitly,
    // since a plain literal would end at its first zero.
    std::string text;
    // Inserted into the expected message, which is compared whole, so it must match the reader's
    // wording exactly, as in "GLB (binary glTF)".
    const char* format;
};

class ReadForeignFormatTest : public testing::TestWithParam<ForeignCase> {};

TEST_P(ReadForeignFormatTest, IsRefusedAsWhatItIs) {
    const ForeignCase& c = GetParam();
    try {
        ParseObj(c.text, "model.obj");
        FAIL() << "no error";
    } catch (const ObjError& e) {
        EXPECT_EQ(e.line(), 1u);
        EXPECT_EQ(e.reason(), "this looks like " + std::string(c.format) + ", not OBJ; only OBJ text is read");
    }
}

// Builds a binary STL: an 80-byte header, the number of triangles in four bytes, then 50 bytes for
// each triangle. Two triangles give 80 + 4 + 100 = 184 bytes.
std::string BinaryStl(std::uint32_t triangles, const std::string& header) {
    std::string bytes = header;
    // Fills a short header with blanks and would cut a longer one, so the count starts at byte 80
    // in either case.
    bytes.resize(80, ' ');
    // Lowest byte first, whatever the byte order of the machine: 2 becomes the bytes 2, 0, 0, 0.
    // The shift binds tighter than the mask, so each round keeps one byte.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(triangles >> (8 * i) & 0xff));
    // The records are all zeros, but their number agrees with the count, so the total size is that
    // of a complete file.
    bytes.append(50 * triangles, '\0');
    return bytes;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ReadForeignFormatTest, testing::ValuesIn(std::vector<ForeignCase>{
    {"AsciiStl", "solid cube\n  facet normal 0 0 1\n", "ASCII STL"},
    // A binary STL whose header begins with "solid", as many exporters write.
    {"BinaryStl", BinaryStl(2, "solid exported"), "binary STL"},
    {"Ply", "ply\nformat ascii 1.0\nelement vertex 8\n", "PLY"},
    {"Off", "OFF\n8 6 0\n", "OFF"},
    {"ColouredOff", "COFF\n8 6 0\n", "OFF"},
    {"Gltf", "{\n  \"asset\": {\"version\": \"2.0\"}\n}\n", "glTF"},
    {"Glb", std::string("glTF\x02\0\0\0", 8), "GLB (binary glTF)"},
    {"Utf16WithMark", std::string("\xff\xfev\0 \0""1\0", 8), "UTF-16 text"},
    {"Utf16WithoutMark", std::string("v\0 \0""1\0 \0""2\0 \0""3\0\n\0", 16), "UTF-16 text"},
    {"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "binary data"},
}), [](const testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(ReadObjLimitsTest, FaceOfMoreThan32767CornersIsAnError) {
    std::string text = "v 0 0 0\nf";
    // Each corner names the same vertex. Repeated corners are allowed, so one vertex is enough to
    // reach the limit.
    for (int i = 0; i < 32767; ++i) text += " 1";
    // The line end is added to a copy, which leaves the face in text open for one more corner
    // below.
    const ObjDocument largest = ParseObj(text + "\n", "big.obj");
    // Stops here if the face is missing, since the next line would read beyond the end of an empty
    // list.
    ASSERT_EQ(largest.faces.size(), 1u);
    EXPECT_EQ(largest.faces[0].corners.size(), 32767u);

    try {
        ParseObj(text + " 1\n", "big.obj");
        FAIL() << "no error";
    } catch (const ObjError& e) {
        EXPECT_EQ(e.line(), 2u);
        EXPECT_EQ(e.reason(), "face has more than 32767 corners");
    }
}

TEST(ReadObjLimitsTest, MaterialBeyondThe65536thIsAnError) {
    std::string text = "v 0 0 0\n";
    // Two lines for each material, and each name is new, so the materials get the numbers 0 to
    // 65535.
    for (int i = 0; i < 65536; ++i) text += "usemtl m" + std::to_string(i) + "\nf 1\n";
    const ObjDocument full = ParseObj(text, "many.obj");
    ASSERT_EQ(full.materials.size(), 65536u);
    // Numbers start at 0, so the 65536th material has number 65535, the highest one that can
    // occur.
    EXPECT_EQ(full.faces.back().material, 65535);
    EXPECT_EQ(full.materials.back(), "m65535");

    try {
        // Selecting m0 again must still work when the list is full. The next statement brings the
        // 65537th name and fails by itself, without a face that uses it.
        ParseObj(text + "usemtl m0\nusemtl one-too-many\n", "many.obj");
        FAIL() << "no error";
    } catch (const ObjError& e) {
        // One vertex line, 2 * 65536 = 131072 lines of materials and faces, then the second of the
        // added lines: 131075. An error on 131074 would mean that m0 had been counted twice.
        EXPECT_EQ(e.line(), 1u + 2 * 65536 + 2) << "a material seen before is no new one";
        EXPECT_EQ(e.reason(), "more than 65536 materials");
    }
}

}  // namespace
