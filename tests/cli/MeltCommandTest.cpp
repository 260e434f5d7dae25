// The vornsh program end to end: files and standard streams, options, errors
// with their exit codes, progress, statistics and Ctrl-C, and never a partial
// output file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "obj/ObjReader.h"
#include "tests/cli/CommandRunner.h"
#include "tests/cli/CubeStatistics.h"
#include "tests/obj/ObjTestSupport.h"

namespace {

using clitest::CommandResult;
using clitest::RunVornsh;
using clitest::TemporaryFolder;

// The cube of corners (+-1, +-1, +-1), outward-wound, in two materials.
const char* const kCube = R"(# cube
mtllib cube.mtl
v -1 -1 -1
v 1 -1 -1
v -1 1 -1
v 1 1 -1
v -1 -1 1
v 1 -1 1
v -1 1 1
v 1 1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
usemtl red
f 1/1 3/2 4/3 2/4
f 5/1 6/2 8/3 7/4
usemtl blue
f 1/1 2/2 6/3 5/4
f 3/1 7/2 8/3 4/4
f 1/1 5/2 7/3 3/4
f 2/1 4/2 8/3 6/4
)";

// Reads the program's output back with the project's own OBJ reader, so a test compares meshes
// rather than text. MeltAwkwardMeshTest also counts on it throwing when the text is malformed.
ObjDocument Parse(const std::string& text) { return ParseObj(text, "output"); }

// Splits at newlines and drops them. A newline at the very end adds no empty last element, and
// empty text gives an empty vector, so front() on the result needs text that is not empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives a test its own folder with the cube in it. The parameterized fixtures below derive from
// this one, which is why their folder listings name cube.obj too, even where the case melts
// another file.
class MeltCommandTest : public testing::Test {
protected:
    void SetUp() override { folder.Write("cube.obj", kCube); }

    // Callers pass what follows the subcommand; names without a folder are looked up in the test's
    // folder. The input text goes to the program's standard input and matters just for the cases
    // that read from "-".
    CommandResult Melt(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), "melt");
        return RunVornsh(folder, args, input);
    }

    // Only the files the test made, and the output when there is one.
    void ExpectFolderHolds(std::vector<std::string> names) {
        // The comparison depends on order, so the names are sorted here and callers may list them
        // as they like. It is an exact match: a temporary file left behind fails the test,
        // including one whose name starts with a dot.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(folder.List(), names);
    }

    TemporaryFolder folder;
};

// Leaving out smoothing keeps the counts and texture coordinates exact: 6 quads become 4 each,
// which makes 24.
TEST_F(MeltCommandTest, SubdivisionOnlyMakesFourQuadsPerQuadInMaterialGroups) {
    const CommandResult result = Melt({"cube.obj", "-o", "out.obj", "--no-smooth"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "") << "no progress off a terminal";

    const std::string text = folder.Read("out.obj");
    const ObjDocument out = Parse(text);
    EXPECT_EQ(out.faces.size(), 24u);
    EXPECT_EQ(out.positions.size(), 26u) << "8 corners, 12 edge midpoints, 6 centroids";
    // Each cube face maps its corners to the same unit square, so the distinct coordinates are 4
    // corners, 4 edge midpoints and 1 centre. Written per face corner they would be 24 * 4 = 96.
    EXPECT_EQ(out.uvs.size(), 9u) << "each distinct texture coordinate once";
    for (const ObjFace& face : out.faces) EXPECT_EQ(face.corners.size(), 4u);
    EXPECT_EQ(out.materialLibraries, std::vector<std::string>{"cube.mtl"});

    std::vector<std::string> groups;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with("usemtl ")) groups.push_back(line);
    }
    // Exactly two usemtl lines, in the input's order: the quads made from a face stay in its
    // material's group, and the line is not repeated per face.
    EXPECT_EQ(groups, (std::vector<std::string>{"usemtl red", "usemtl blue"}));
    EXPECT_EQ(Lines(text).front(), "mtllib cube.mtl");
    ExpectFolderHolds({"cube.obj", "out.obj"});
}

// The neighbours of the corner (-1, -1, -1) sum to -2 on each axis. At tension 0 the result is
// their plain mean, -2 / 3. At tension 100 the corner itself counts ten times: (10 * -1 - 2) / (10
// + 3) = -12 / 13.
TEST_F(MeltCommandTest, TensionWeighsTheVertexAgainstItsNeighbours) {
    // A cube corner after subdivision has three edge-midpoint neighbours, each
    // one unit closer to the centre on one axis.
    struct Case {
        const char* tension;
        float corner;
    };
    for (const Case& c : {Case{"0", -2.0f / 3.0f}, Case{"100", -12.0f / 13.0f}}) {
        SCOPED_TRACE(c.tension);
        const CommandResult result = Melt({"cube.obj", "-o", "-", "--tension", c.tension});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const ObjDocument out = Parse(result.out);
        ASSERT_FALSE(out.positions.empty());
        // One position is enough, since the first output vertex comes from the first input corner.
        // It is compared on all three axes, which are alike by symmetry.
        objtest::ExpectPositions({out.positions[0]}, {{c.corner, c.corner, c.corner}});
        EXPECT_EQ(out.faces.size(), 24u);
    }
}

TEST_F(MeltCommandTest, SwitchesAndPassesChooseTheSteps) {
    // Runs the cube with the given options and returns the output text. The check inside is EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    const auto output = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"cube.obj", "-o", "-"});
        const CommandResult result = Melt(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    };
    // Zero passes and smoothing switched off are two ways to ask for the same thing, so the texts
    // must agree byte for byte. The next line guards the other side: a pass count that was ignored
    // would give equal texts there.
    EXPECT_EQ(output({"--passes", "0"}), output({"--no-smooth"}));
    EXPECT_NE(output({"--passes", "2"}), output({}));

    // Neither step: the mesh comes back as it went in.
    const ObjDocument in = Parse(kCube);
    // Compared as parsed documents, because the point is that positions, texture coordinates and
    // faces survive, not that the input's layout does.
    const ObjDocument same = Parse(output({"--no-subdivide", "--no-smooth"}));
    objtest::ExpectPositions(same.positions, in.positions);
    objtest::ExpectUVs(same.uvs, in.uvs);
    EXPECT_EQ(objtest::FacesOf(same), objtest::FacesOf(in));

    // Smoothing alone keeps the faces and moves the corners.
    const ObjDocument smoothed = Parse(output({"--no-subdivide"}));
    EXPECT_EQ(objtest::FacesOf(smoothed), objtest::FacesOf(in));
    // Without this check the test would also pass if no smoothing pass had run, since the faces
    // are the same either way.
    EXPECT_NE(smoothed.positions[0].x, -1.0f);
}

// The file and the pipe get the same options, so a difference can come only from how the text is
// read or written. The material library keeps its name in both runs, as the output file lies
// beside its input.
TEST_F(MeltCommandTest, StandardStreamsCarryTheSameText) {
    const CommandResult toFile = Melt({"cube.obj", "-o", "out.obj", "--passes", "2", "--tension", "30"});
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    const CommandResult piped = Melt({"-", "-o", "-", "--passes", "2", "--tension", "30"}, kCube);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(piped.out, folder.Read("out.obj"));
}

// A triangle gives one quad per corner, so 3 faces, and 3 corners + 3 edge midpoints + 1 centroid
// = 7 vertices. No slash may appear anywhere in the text, which rules out corners written as "1/"
// or "1//".
TEST_F(MeltCommandTest, OutputWithoutTextureCoordinatesHasPlainCorners) {
    folder.Write("plain.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const CommandResult result = Melt({"plain.obj", "-o", "-", "--no-smooth"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const ObjDocument out = Parse(result.out);
    EXPECT_EQ(out.faces.size(), 3u);
    EXPECT_EQ(out.positions.size(), 7u);
    EXPECT_TRUE(out.uvs.empty());
    EXPECT_EQ(result.out.find("vt "), std::string::npos);
    EXPECT_EQ(result.out.find('/'), std::string::npos);
}

TEST_F(MeltCommandTest, NewOutputHasTheModeOfANewFile) {
    ASSERT_EQ(Melt({"cube.obj", "-o", "out.obj"}).exitCode, 0);
    struct stat status {};
    ASSERT_EQ(stat((folder / "out.obj").c_str(), &status), 0);
    // The umask can be read only by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process: a file created between the two calls would get an unmasked mode.
    const mode_t mask = umask(0);
    umask(mask);
    // With a umask of 022 this expects 0644. A temporary file created for its owner alone and then
    // renamed into place would show up here as 0600.
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// The expected figures are shared in CubeStatistics.h and hold for two passes, so the pass count
// here has to stay in step with them.
TEST_F(MeltCommandTest, StatsListEveryFigureInOrder) {
    const CommandResult result = Melt({"cube.obj", "-o", "out.obj", "--passes", "2", "--stats"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    clitest::ExpectCubeStatisticsAtTwoPasses(result.err);
}

// Runs the program on a terminal, where progress appears; the tests that expect empty standard
// error cover the case without one.
TEST_F(MeltCommandTest, ProgressShowsOnATerminalOnly) {
    const std::string shown =
        clitest::RunVornshOnTerminal(folder, {"melt", "cube.obj", "-o", "out.obj", "--passes", "2"});
    EXPECT_NE(shown.find("Dividing ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("Pass 1/2 ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("Pass 2/2 ["), std::string::npos) << shown;
    EXPECT_NE(shown.find("] 100%"), std::string::npos) << shown;
    // A carriage return followed by the escape sequence that erases to the end of the line. Coming
    // last, it leaves the terminal line empty for whatever is printed next.
    EXPECT_TRUE(shown.ends_with("\r\x1b[K")) << "the line is gone at the end";

    EXPECT_EQ(clitest::RunVornshOnTerminal(folder, {"melt", "cube.obj", "-o", "out.obj", "--quiet"}), "");
}

// Besides option names, the list holds the two standard streams and 130, the exit status that the
// interrupt tests expect, so the help text cannot lose them unnoticed.
TEST_F(MeltCommandTest, HelpDocumentsTheOptions) {
    const CommandResult result = Melt({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* word : {"--output", "--passes", "--tension", "--no-subdivide", "--no-smooth", "--quiet", "--stats",
                             "--preview", "standard input", "standard output", "peak_rss_mb", "130"}) {
        EXPECT_NE(result.out.find(word), std::string::npos) << word;
    }
}

// The PNG header's IHDR chunk holds the width and height, big-endian.
uint32_t BigEndianAt(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend its
    // sign over the higher bits. The bytes 00 00 05 00 give 5 * 256 = 1280. The caller makes sure
    // that four bytes follow the offset.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

TEST_F(MeltCommandTest, PreviewIsAPictureOfSourceAndResultSideBySide) {
    const CommandResult result = Melt({"cube.obj", "-o", "out.obj", "--passes", "3", "--preview", "both.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectFolderHolds({"cube.obj", "out.obj", "both.png"});
    const std::string png = folder.Read("both.png");
    // The 8-byte signature, the chunk length and the chunk type take 16 bytes; width and height
    // fill bytes 16 to 23. This check keeps both reads below inside the string.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Two 4:3 panels make a picture of 8:3. Multiplying crosswise keeps the comparison in
    // integers: a width of 1280 needs a height of 480, as 1280 * 3 = 480 * 8.
    EXPECT_EQ(BigEndianAt(png, 16) * 3, BigEndianAt(png, 20) * 8) << "two panels of 4:3, side by side";
}

// The Wine end-to-end test compares vornhost's export with this same file, so
// the program and the extension in the host are held to one result.
TEST_F(MeltCommandTest, HouseFixtureMeltsToTheCommittedResult) {
    const std::string fixtures = VORN_WINE_FIXTURES;
    // The pass count and tension belong to the committed result; changing either means a new
    // house-melted.obj.
    const CommandResult result = Melt({fixtures + "/house.obj", "-o", "out.obj", "--passes", "3", "--tension", "20"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream expected(fixtures + "/house-melted.obj", std::ios::binary);
    // Both texts are compared as raw bytes, so a change in number formatting or line endings fails
    // as surely as a moved vertex. If the fixture could not be opened, this text would be empty
    // and the comparison would fail.
    const std::string text{std::istreambuf_iterator<char>(expected), std::istreambuf_iterator<char>()};
    EXPECT_EQ(folder.Read("out.obj"), text);
}

// Held as house.obj is, less the mtllib line, which depends on the folders.
TEST_F(MeltCommandTest, NamedHouseFixtureMeltsToTheCommittedResult) {
    const std::string fixtures = VORN_WINE_FIXTURES;
    const CommandResult result =
        Melt({fixtures + "/named-house.obj", "-o", "out.obj", "--passes", "3", "--tension", "20"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ifstream expected(fixtures + "/named-house-melted.obj", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(expected), std::istreambuf_iterator<char>()};
    const std::string written = folder.Read("out.obj");
    // A search backwards from position 0 can match only at the start, so this asserts that the
    // mtllib line comes first. The next line relies on it when it cuts both texts at their first
    // newline.
    ASSERT_EQ(written.rfind("mtllib ", 0), 0u);
    EXPECT_EQ(written.substr(written.find('\n')), text.substr(text.find('\n')));
}

// One command line that must be refused. The args hold everything after the program name,
// subcommand included, and the message is a part of standard error, not the whole.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

// The parameter comes in through WithParamInterface because MeltCommandTest is already a
// testing::Test; TestWithParam would bring in a second one.
class MeltUsageTest : public MeltCommandTest, public testing::WithParamInterface<UsageCase> {};

// Calls RunVornsh directly, since Melt would put "melt" in front and spoil the cases with no
// command or an unknown one. Status 2 marks a wrong command line, as against 1 for input that
// cannot be melted, and the listing shows that no output or preview was begun.
TEST_P(MeltUsageTest, FailsWithTheReasonAndWritesNothing) {
    const UsageCase& c = GetParam();
    const CommandResult result = RunVornsh(folder, c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    ExpectFolderHolds({"cube.obj"});
}

// The first field becomes part of the test's name, so it must be unique here and made of letters
// and digits. The cases with -1 and -0.5 also show that a leading minus is taken as the option's
// value rather than as another option.
INSTANTIATE_TEST_SUITE_P(
    Options, MeltUsageTest,
    testing::ValuesIn(std::vector<UsageCase>{
        {"NegativePasses",
         {"melt", "cube.obj", "-o", "out.obj", "--passes", "-1"},
         "--passes: must be an integer of 0 or more"},
        {"FractionalPasses", {"melt", "cube.obj", "-o", "out.obj", "--passes", "1.5"}, "not '1.5'"},
        {"HexadecimalPasses", {"melt", "cube.obj", "-o", "out.obj", "--passes", "0x10"}, "not '0x10'"},
        {"TensionAbove100",
         {"melt", "cube.obj", "-o", "out.obj", "--tension", "101"},
         "--tension: must be an integer from 0 to 100"},
        {"TensionNotANumber", {"melt", "cube.obj", "-o", "out.obj", "--tension", "half"}, "not 'half'"},
        {"NoOutput", {"melt", "cube.obj"}, "--output is required"},
        {"NoInput", {"melt", "-o", "out.obj"}, "input is required"},
        // --weld and --preview -.
        {"WeldUnknownRule",
         {"melt", "cube.obj", "-o", "out.obj", "--weld", "near"},
         "must be key, exact or a distance"},
        {"WeldNegativeDistance", {"melt", "cube.obj", "-o", "out.obj", "--weld", "-0.5"}, "not '-0.5'"},
        {"WeldInfiniteDistance", {"melt", "cube.obj", "-o", "out.obj", "--weld", "inf"}, "not 'inf'"},
        {"PreviewAndOutputBothOnStandardOutput",
         {"melt", "cube.obj", "-o", "-", "--preview", "-"},
         "cannot both write standard output"},
        {"TwoInputs", {"melt", "cube.obj", "cube.obj", "-o", "out.obj"}, "several inputs need --output-dir"},
        {"UnknownOption", {"melt", "cube.obj", "-o", "out.obj", "--fast"}, "--fast"},
        {"NoCommand", {}, "A subcommand is required"},
        {"UnknownCommand", {"smooth", "cube.obj"}, "unknown command 'smooth'"},
    }),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

// One input that the program must refuse with status 1. The message is searched for within
// standard error, so a case may give just its beginning, as RunFails does.
struct BadInputCase {
    const char* name;
    std::string input;  // written as in.obj; empty: no such file
    const char* message;
};

class MeltBadInputTest : public MeltCommandTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(MeltBadInputTest, FailsWithTheReasonAndLeavesTheOutputAlone) {
    const BadInputCase& c = GetParam();
    if (!c.input.empty()) folder.Write("in.obj", c.input);
    // An output from an earlier run is put in place first. A program that opened its target before
    // it had a result would truncate this file, and the comparison below would catch it.
    folder.Write("out.obj", "earlier output\n");

    const CommandResult result = Melt({"in.obj", "-o", "out.obj"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // Counting newlines catches a second message for the same failure, which the search for the
    // expected text would let through.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << "one message: " << result.err;
    EXPECT_EQ(folder.Read("out.obj"), "earlier output\n");
    ExpectFolderHolds(c.input.empty() ? std::vector<std::string>{"cube.obj", "out.obj"}
                                      : std::vector<std::string>{"cube.obj", "in.obj", "out.obj"});
}

// Line numbers in the messages count from 1. The two large values fail at different stages: 1e40
// exceeds the largest float, about 3.4e38, and is refused on reading, while 3e37 fits a float and
// fails only once the run needs its vertex key.
INSTANTIATE_TEST_SUITE_P(
    Files, MeltBadInputTest,
    testing::ValuesIn(std::vector<BadInputCase>{
        {"Missing", "", "vornsh: cannot read in.obj: No such file or directory"},
        {"MalformedLine", "v 0 0 0\nv 1 0 0\nv 0 1\nf 1 2 3\n", "vornsh: in.obj:3: v needs x y z"},
        {"IndexOutOfRange", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "vornsh: in.obj:4: vertex index 4 out of range"},
        {"NotFinite", "v 0 0 0\nv inf 0 0\n", "vornsh: in.obj:2: not a finite 32-bit float: 'inf'"},
        {"Overflow", "v 0 0 1e40\n", "vornsh: in.obj:1: not a finite 32-bit float: '1e40'"},
        // The vertex key of a point this far out lies outside its range: the run itself fails.
        {"RunFails", "v 3e37 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n", "vornsh: the melt failed: EOverflow: "},
    }),
    [](const testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

TEST_F(MeltCommandTest, UnreadableInputsAndUnwritableOutputsAreErrors) {
    ::mkdir((folder / "sub").c_str(), 0755);
    CommandResult result = Melt({"sub", "-o", "out.obj"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot read sub: Is a directory"), std::string::npos) << result.err;

    // Here the folder of the output does not exist; in the next case the target itself is a
    // directory. Both messages name the path as it was given on the command line.
    result = Melt({"cube.obj", "-o", "missing/out.obj"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write missing/out.obj: No such file or directory"), std::string::npos)
        << result.err;

    result = Melt({"cube.obj", "-o", "sub"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write sub: Is a directory"), std::string::npos) << result.err;
    // A temporary could be left inside the directory or beside it. This line looks inside, and the
    // listing after it covers the folder around it.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "sub")) << "the temporary file is gone";
    ExpectFolderHolds({"cube.obj", "sub"});
}

// 3e38 is still a finite float, but the sum of two neighbours, 6e38, is not. Without subdivision
// the run gets as far as a result, instead of ending in the vertex key error that the RunFails
// case expects.
TEST_F(MeltCommandTest, AResultBeyondTheFloatRangeIsAnErrorAndWritesNothing) {
    // The neighbour sums of a smoothing pass overflow to infinity.
    folder.Write("far.obj", "v 3e38 0 0\nv 3e38 1 0\nv 3e38 0 1\nf 1 2 3\n");
    const CommandResult result = Melt({"far.obj", "-o", "out.obj", "--no-subdivide"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "vornsh: the result has no OBJ form: vertex 1 has a non-finite coordinate (x = inf)\n");
    ExpectFolderHolds({"cube.obj", "far.obj"});
}

TEST_F(MeltCommandTest, CtrlCCancelsTheRunAndWritesNothing) {
    // A mesh and a pass count that keep the run busy far longer than the test waits.
    std::string grid;
    // 61 * 61 = 3721 vertices and 60 * 60 = 3600 quads, which a million passes keep busy.
    constexpr int kSide = 60;
    for (int y = 0; y <= kSide; ++y) {
        for (int x = 0; x <= kSide; ++x) grid += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    }
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The 1-based index of the quad's first corner. A row holds kSide + 1 vertices, so the
            // corner one row on is 61 further: the first quad reads "f 1 2 63 62".
            const int corner = y * (kSide + 1) + x + 1;
            grid += "f " + std::to_string(corner) + " " + std::to_string(corner + 1) + " " +
                    std::to_string(corner + kSide + 2) + " " + std::to_string(corner + kSide + 1) + "\n";
        }
    }
    folder.Write("grid.obj", grid);
    folder.Write("out.obj", "earlier output\n");

    clitest::RunningCommand running(folder, {"melt", "grid.obj", "-o", "out.obj", "--passes", "1000000"}, "");
    // Gives the program time to start, read the grid and begin its passes. A signal that came
    // before it handles SIGINT would kill it, and the result would show a signal instead of status
    // 130.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(kill(running.pid(), SIGINT), 0);
    const CommandResult result = running.Finish();
    // 130 is 128 plus 2, the number of SIGINT, the status shells use for a command ended by
    // Ctrl-C. Here the program exits with it by itself.
    EXPECT_EQ(result.exitCode, 130) << "signal " << result.signal;
    EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
    EXPECT_EQ(folder.Read("out.obj"), "earlier output\n");
    ExpectFolderHolds({"cube.obj", "grid.obj", "out.obj"});
}

// Meshes outside the run's model end in a result or in one clear message,
// never in a crash.
struct AwkwardCase {
    const char* name;
    std::string text;
};

class MeltAwkwardMeshTest : public MeltCommandTest, public testing::WithParamInterface<AwkwardCase> {};

// Builds triangles that all share vertex 1. The rim vertices are numbered from 2 and laid out 97
// to a row, so no two coincide. The remainder closes the ring: of 400 triangles the last is "f 1
// 401 2".
std::string Fan(int triangles) {
    std::string text = "v 0 0 0\n";
    for (int i = 0; i < triangles; ++i) {
        text += "v " + std::to_string(i % 97) + " " + std::to_string(i / 97 + 1) + " 1\n";
    }
    for (int i = 0; i < triangles; ++i) {
        text += "f 1 " + std::to_string(i + 2) + " " + std::to_string((i + 1) % triangles + 2) + "\n";
    }
    return text;
}

// Either ending is accepted, and the table does not say which one a mesh takes. A result has to
// parse again; a refusal has to carry the program's prefix and leave no output file.
TEST_P(MeltAwkwardMeshTest, EndsInAResultOrAClearError) {
    folder.Write("in.obj", GetParam().text);
    const CommandResult result = Melt({"in.obj", "-o", "out.obj", "--passes", "2"});
    // Checked first and fatally, because the exit status says nothing about a program that died
    // from a signal.
    ASSERT_EQ(result.signal, 0) << result.err;
    if (result.exitCode == 0) {
        EXPECT_NO_THROW(Parse(folder.Read("out.obj")));
    } else {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.starts_with("vornsh: ")) << result.err;
        EXPECT_FALSE(folder.Exists("out.obj"));
    }
}

// The meshes break what a subdivision might take for granted: that a face has three distinct
// corners, an edge at most two faces, and a vertex a single ring of faces around it.
INSTANTIATE_TEST_SUITE_P(Meshes, MeltAwkwardMeshTest,
                         testing::ValuesIn(std::vector<AwkwardCase>{
                             {"Empty", ""},
                             {"IsolatedVertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nf 1 2 3\n"},
                             {"OnlyVertices", "v 0 0 0\nv 1 0 0\n"},
                             {"OneCornerFace", "v 0 0 0\nf 1\n"},
                             {"TwoCornerFace", "v 0 0 0\nv 1 0 0\nf 1 2\n"},
                             {"RepeatedCorner", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 2 3\nf 1 1 1\n"},
                             {"OpenBorder", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n"},
                             {"InconsistentOrientation", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 4 3\n"},
                             {"ThreeFacesOnOneEdge",
                              "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 2 1 4\nf 1 2 5\n"},
                             {"TwoFansTouchingAtAVertex",
                              "v 0 0 0\nv 1 0 0\nv 0 1 0\nv -1 0 0\nv 0 -1 0\nf 1 2 3\nf 1 3 2\nf 1 4 5\nf 1 5 4\n"},
                             {"DuplicatePositions", "v 0 0 0\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 3 4\nf 2 4 3\n"},
                             {"ManyFacesAroundOneVertex", Fan(400)},
                         }),
                         [](const testing::TestParamInfo<AwkwardCase>& info) { return std::string(info.param.name); });

// ---- Output onto devices and FIFOs, stale temporaries, reading that ends.

// A FIFO or a device is written into, never replaced by a file.
TEST_F(MeltCommandTest, AFifoTargetGetsTheBytesAndStaysAFifo) {
    // The same melt to standard output supplies the bytes to expect from the FIFO, as the target
    // must not change the text.
    const CommandResult piped = Melt({"cube.obj", "-o", "-"});
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Detached: a FIFO replaced by a file never has a writer, and its reader waits forever.
    auto received = std::make_shared<std::promise<std::string>>();
    // The thread starts before the melt because opening a FIFO to write waits for a reader. It
    // holds its own copies of the promise pointer and the path, so it stays valid even if the test
    // has already returned.
    std::thread([received, path = folder / "fifo"] { received->set_value(clitest::ReadFileBytes(path)); }).detach();
    const CommandResult result = Melt({"cube.obj", "-o", "fifo"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::future<std::string> bytes = received->get_future();
    // A bounded wait instead of a join: if the FIFO had been replaced, the reader would never
    // finish and the whole test program would hang.
    ASSERT_EQ(bytes.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the FIFO never had a writer";
    EXPECT_EQ(bytes.get(), piped.out);
    struct stat status {};
    // lstat looks at the entry itself, so a symbolic link put in the FIFO's place would not pass
    // for it.
    ASSERT_EQ(lstat((folder / "fifo").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    ExpectFolderHolds({"cube.obj", "fifo"});
}

TEST_F(MeltCommandTest, ADeviceTargetIsWrittenIntoAndStaysADevice) {
    // As root, a null device of the test's own; otherwise /dev/null, which a
    // user other than root cannot replace.
    std::string device = "/dev/null";
    // Root could really replace /dev/null and harm the machine, hence a node in the test's folder.
    // On Linux, character device 1, 3 is the null device. Making a node can be refused even to
    // root, as in some containers, and then the test is skipped.
    if (geteuid() == 0) {
        device = folder / "null";
        if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node";
    }
    struct stat status {};
    ASSERT_EQ(stat(device.c_str(), &status), 0);
    ASSERT_TRUE(S_ISCHR(status.st_mode)) << device << " is no character device";

    const CommandResult result = Melt({"cube.obj", "-o", device});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(stat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
    // The device numbers are compared as well, since another character device under the same name
    // would pass the type check.
    EXPECT_EQ(status.st_rdev, makedev(1, 3));
    // Only root's device lies in the test's folder, where the listing also shows that no temporary
    // was left beside it.
    if (geteuid() == 0) ExpectFolderHolds({"cube.obj", "null"});
}

// The id of a process that has ended, as a killed writer's is.
pid_t EndedProcess() {
    const pid_t pid = fork();
    // _exit skips the exit handlers and the flushing of stdio buffers, which the child shares as
    // copies; a normal exit could print the test's pending output twice.
    if (pid == 0) _exit(0);
    // Until it is waited for, an ended child remains a zombie and its id still counts as a process
    // in use.
    waitpid(pid, nullptr, 0);
    return pid;
}

// A temporary is named after its target and its writer's process id. Of the three files, only the
// one with both this run's target and an ended writer may go.
TEST_F(MeltCommandTest, TheNextRunRemovesTheTemporariesOfEndedWritersOnly) {
    const std::string ended = ".out.obj.vornsh-" + std::to_string(EndedProcess()) + ".tmp";
    // The test's own id stands for a writer still at work, whose file must survive.
    const std::string live = ".out.obj.vornsh-" + std::to_string(getpid()) + ".tmp";
    // Its writer has ended too, but the file belongs to other.obj, which this run does not write.
    const std::string otherTarget = ".other.obj.vornsh-" + std::to_string(EndedProcess()) + ".tmp";
    for (const std::string& name : {ended, live, otherTarget}) folder.Write(name, "partial");
    const CommandResult result = Melt({"cube.obj", "-o", "out.obj"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ExpectFolderHolds({"cube.obj", "out.obj", live, otherTarget});
}

TEST_F(MeltCommandTest, AnOverlongLineIsRefusedWithItsNumber) {
    // 16 * 1048576 = 16777216 bytes. It has to match the program's own limit, which the messages
    // below give as 16 MiB.
    constexpr std::size_t kLimit = std::size_t{16} << 20;
    // This input has neither a newline nor an end, so the refusal must come while reading; a
    // program that first read it all would never get there.
    const CommandResult fromZeros = Melt({"/dev/zero", "-o", "out.obj"});  // one line without end
    EXPECT_EQ(fromZeros.exitCode, 1);
    EXPECT_EQ(fromZeros.err, "vornsh: /dev/zero: line 1 is longer than 16 MiB; no OBJ statement is that long\n");

    const CommandResult afterTwoLines =
        Melt({"-", "-o", "out.obj"}, "v 0 0 0\n# short\n" + std::string(kLimit + 1, '#'));
    EXPECT_EQ(afterTwoLines.exitCode, 1);
    EXPECT_EQ(afterTwoLines.err, "vornsh: <stdin>: line 3 is longer than 16 MiB; no OBJ statement is that long\n");
    ExpectFolderHolds({"cube.obj"});

    // The limit itself is still allowed: a comment of exactly kLimit characters passes, while one
    // more was refused above. The cube follows so that there is a mesh to melt.
    const CommandResult longest = Melt({"-", "-o", "-"}, std::string(kLimit, '#') + "\n" + kCube);
    EXPECT_EQ(longest.exitCode, 0) << "a line of the limit is read: " << longest.err;
}

// Input from a FIFO the test holds open: silent, so that the read waits, or
// fed with comment lines as fast as it takes them. Either way Ctrl-C ends it.
class MeltInterruptedReadTest : public MeltCommandTest, public testing::WithParamInterface<bool> {};

TEST_P(MeltInterruptedReadTest, CtrlCEndsTheReadWithoutOutput) {
    const bool fed = GetParam();
    ASSERT_EQ(mkfifo((folder / "in.fifo").c_str(), 0600), 0);
    // Opened for both directions, the descriptor keeps a writer on the FIFO, so the program never
    // sees the end of its input.
    const int fifo = open((folder / "in.fifo").c_str(), O_RDWR | O_NONBLOCK);  // never blocks, never EPIPE
    ASSERT_GE(fifo, 0);
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        // At 17 characters a line this makes 241 lines, 4097 bytes. If a full pipe cuts a write
        // short, the next one starts with '#' again and joins the broken line, so the program
        // still reads nothing but comments.
        const std::string lines = [] {
            std::string text;
            while (text.size() < 4096) text += "# a comment line\n";
            return text;
        }();
        // In the silent case the loop is never entered and the thread ends at once, leaving the
        // program waiting on an empty pipe.
        while (fed && !stop) {
            // On a full pipe the non-blocking write fails at once, and the loop comes round to
            // look at stop again. A blocking write could wait forever after the program has
            // exited, as nobody empties the pipe any more.
            if (write(fifo, lines.data(), lines.size()) < 0) std::this_thread::yield();
        }
    });
    clitest::RunningCommand running(folder, {"melt", "in.fifo", "-o", "out.obj"}, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(running.pid(), SIGINT), 0);
    const CommandResult result = running.Finish();
    // Feeding goes on until the program has ended, so that the interrupt arrives in the middle of
    // input. The thread is joined before the descriptor is closed, or it might write to a number
    // already reused.
    stop = true;
    feeder.join();
    close(fifo);
    EXPECT_EQ(result.exitCode, 130) << "signal " << result.signal << ": " << result.err;
    EXPECT_EQ(result.err, "vornsh: interrupted; nothing written\n");
    ExpectFolderHolds({"cube.obj", "in.fifo"});
}

INSTANTIATE_TEST_SUITE_P(Sources, MeltInterruptedReadTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "EndlessLines" : "WaitingPipe");
                         });

// OBJ as exporters write it: what is skipped or dropped is told on standard
// error unless --quiet, and what is no OBJ mesh is refused with its reason.
struct ObjFormCase {
    const char* name;
    std::string input;  // written as in.obj
    std::vector<std::string> extra;
    int exitCode;
    std::string err;  // the whole of standard error
};

class MeltObjFormTest : public MeltCommandTest, public testing::WithParamInterface<ObjFormCase> {};

// Standard error is compared as a whole, so an extra warning fails a case just as a missing one
// does. The folder is checked only for refusals, which must leave no output.
TEST_P(MeltObjFormTest, TellsWhatItSkipsOrRefuses) {
    const ObjFormCase& c = GetParam();
    folder.Write("in.obj", c.input);
    std::vector<std::string> args = {"in.obj", "-o", "out.obj"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CommandResult result = Melt(args);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.err, c.err);
    if (c.exitCode != 0) ExpectFolderHolds({"cube.obj", "in.obj"});
}

const std::string kQuad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// Skipped elements are counted per kind, even when other lines stand between them, as the two l
// lines show. The NoFaces case has --quiet and still expects its message: the option silences
// warnings, not errors.
INSTANTIATE_TEST_SUITE_P(
    Forms, MeltObjFormTest,
    testing::ValuesIn(std::vector<ObjFormCase>{
        {"PlainQuad", kQuad + "f 1 2 3 4\n", {}, 0, ""},
        {"SkippedKindsCounted",
         kQuad + "l 1 2\np 1\nl 2 3\nf 1 2 3 4\n",
         {},
         0,
         "vornsh: warning: skipped 2 line elements (l)\nvornsh: warning: skipped 1 point elements (p)\n"},
        {"DroppedNamed",
         kQuad + "vn 0 0 1\ns 1\nf 1//1 2//1 3//1 4//1\n",
         {},
         0,
         "vornsh: warning: the output drops 1 normals (vn) and the smoothing groups (s)\n"},
        {"QuietSilencesWarnings", kQuad + "l 1 2\nvn 0 0 1\nf 1 2 3 4\n", {"--quiet"}, 0, ""},
        {"NoFaces",
         kQuad + "l 1 2 3\n",
         {"--quiet"},
         1,
         "vornsh: in.obj: no faces to melt (4 vertices); nothing written\n"},
        {"Empty", "", {}, 1, "vornsh: in.obj: no faces to melt (0 vertices); nothing written\n"},
        {"Ply",
         "ply\nformat ascii 1.0\n",
         {},
         1,
         "vornsh: in.obj:1: this looks like PLY, not OBJ; only OBJ text is read\n"},
        {"ByteShownEscaped", kQuad + "v 1 2 3\x7f\n", {}, 1, "vornsh: in.obj:5: not a number: '3\\x7f'\n"},
    }),
    [](const testing::TestParamInfo<ObjFormCase>& info) { return std::string(info.param.name); });

}  // namespace

// --weld, --keep-borders and --preview -.

// Two unit squares at x = 10000 whose shared corners the second has as copies
// 1/256 higher: the key's resolution there is 1/64.
const char* const kNearlySharedEdge = R"(v 10000 0 0
v 10001 0 0
v 10001 1 0
v 10000 1 0
v 10001 0 0.00390625
v 10002 0 0
v 10002 1 0
v 10001 1 0.00390625
f 1 2 3 4
f 5 6 7 8
)";

// Collects the name=value lines of --stats. Lines without an equals sign, such as the weld
// warning, are passed over. A figure that was not printed reads as an empty string through
// operator[], so the comparison with it fails.
std::map<std::string, std::string> StatisticsOf(const std::string& standardError) {
    std::map<std::string, std::string> values;
    for (const std::string& line : Lines(standardError)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// Each square alone gives 4 corners, 4 midpoints and a centroid, so 18 vertices for two. Joining
// the shared edge merges its two corners and its midpoint, which leaves 15. The copies lie 1/256 =
// 0.00390625 apart: a distance of 0.001 misses them, and 0.004 just reaches them.
TEST_F(MeltCommandTest, WeldRulesReportWhatTheyJoinedAndTheKeyRuleWarns) {
    folder.Write("edge.obj", kNearlySharedEdge);
    struct {
        std::vector<std::string> weld;
        const char* vertices;
        const char* welded;
        const char* distance;
    } const cases[] = {
        {{}, "15", "3", "0.00390625"},
        {{"--weld", "key"}, "15", "3", "0.00390625"},
        {{"--weld", "exact"}, "18", "0", "0"},
        {{"--weld", "0.001"}, "18", "0", "0"},
        {{"--weld", "0.004"}, "15", "3", "0.00390625"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"edge.obj", "-o", "out.obj", "--no-smooth", "--stats"};
        args.insert(args.end(), c.weld.begin(), c.weld.end());
        SCOPED_TRACE(c.weld.empty() ? "default" : c.weld[1]);
        const CommandResult result = Melt(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::map<std::string, std::string> values = StatisticsOf(result.err);
        EXPECT_EQ(values["vertices_out"], c.vertices);
        EXPECT_EQ(values["welded"], c.welded);
        EXPECT_EQ(values["weld_max_distance"], c.distance);
        // The distance rule at 0.004 joins the same three points but was asked to, so the warning
        // is expected from the key rule alone, given or by default. An empty list is tested first,
        // as it has no element 1.
        const bool keyWelded = (c.weld.empty() || c.weld[1] == "key") && std::string(c.welded) != "0";
        // Comparing two booleans checks both directions: the warning must be there when the key
        // joined points and absent otherwise. Its 0.00391 is the distance 0.00390625 rounded to
        // three significant digits.
        EXPECT_EQ(
            result.err.find("vornsh: the vertex key merged 3 points into vertices at other positions, up to "
                            "0.00391 apart in a coordinate; --weld exact keeps them apart\n") != std::string::npos,
            keyWelded)
            << result.err;
    }
    // The default rule joins points in this mesh, so a warning is due here and the empty text
    // shows that --quiet held it back.
    const CommandResult quiet = Melt({"edge.obj", "-o", "out.obj", "--quiet"});
    EXPECT_EQ(quiet.err, "") << "--quiet silences the warning";
}

// All four edges of a lone square are borders, so with the option its corners stay put. Without it
// the passes pull them inwards, and the line "v 0 0 0" is gone from the output. Leaving out
// subdivision keeps the mesh to these four vertices.
TEST_F(MeltCommandTest, KeepBordersHoldsAnOpenSquaresCornersAndIsOffByDefault) {
    folder.Write("square.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    for (const bool hold : {true, false}) {
        std::vector<std::string> args{"square.obj", "-o", "out.obj", "--no-subdivide", "--passes", "3"};
        if (hold) args.push_back("--keep-borders");
        const CommandResult result = Melt(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = Lines(folder.Read("out.obj"));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "v 0 0 0"), hold ? 1 : 0) << folder.Read("out.obj");
    }
}

TEST_F(MeltCommandTest, PreviewDashWritesThePictureToStandardOutput) {
    const CommandResult result = Melt({"cube.obj", "-o", "out.obj", "--preview", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The dash names the stream and not a file, so nothing called "-" may appear in the folder.
    ExpectFolderHolds({"cube.obj", "out.obj"});
    ASSERT_GT(result.out.size(), 24u);
    // The eight signature bytes of a PNG, at the very start: a message or progress text on
    // standard output ahead of them would make the picture unreadable.
    EXPECT_EQ(result.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(BigEndianAt(result.out, 16), 1280u);
}
