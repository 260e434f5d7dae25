// vornsh melt of many files into --output-dir: each file as its own run
// would write it, whatever --jobs; a failing file fails the batch but not the
// others; clashing output names; the JSON statistics read back; Ctrl-C.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CommandRunner.h"

namespace {

using clitest::CommandResult;
using clitest::RunVornsh;
using clitest::TemporaryFolder;

// Eight vertices, twelve edges and six quads. Divided once, each quad gives 4 faces, so 24, and
// the vertices become 8 + 12 + 6 = 26.
const char* const kCube = R"(v -1 -1 -1
v 1 -1 -1
v -1 1 -1
v 1 1 -1
v -1 -1 1
v 1 -1 1
v -1 1 1
v 1 1 1
f 1 3 4 2
f 5 6 8 7
f 1 2 6 5
f 3 7 8 4
f 1 5 7 3
f 2 4 8 6
)";

// Four triangles on a square base, with texture coordinates.
const char* const kPyramid = R"(v 0 0 0
v 2 0 0
v 2 0 2
v 0 0 2
v 1 1.5 1
vt 0 0
vt 1 0
vt 0.5 1
f 1/1 2/2 3/1 4/2
f 1/1 5/3 2/2
f 2/1 5/3 3/2
f 3/1 5/3 4/2
f 4/1 5/3 1/2
)";

// A grid of quads large enough that a million passes outlast the test.
std::string Grid(int side) {
    // The vertices go row by row, side + 1 to a row, so a side of 3 gives 16 vertices and 9 quads.
    std::string grid;
    for (int y = 0; y <= side; ++y) {
        for (int x = 0; x <= side; ++x) grid += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // OBJ counts vertices from 1, hence the last + 1. With side 3, the quad at x 1, y 1
            // starts at 1 * 4 + 1 + 1 = 6 and has the corners 6, 7, 11 and 10, in order around its
            // edge.
            const int corner = y * (side + 1) + x + 1;
            grid += "f " + std::to_string(corner) + " " + std::to_string(corner + 1) + " " +
                    std::to_string(corner + side + 2) + " " + std::to_string(corner + side + 1) + "\n";
        }
    }
    return grid;
}

// Error output mixes objects with plain lines such as the batch summary, so only lines that open
// with a brace are parsed. A broken object makes parse throw, which fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("{")) objects.push_back(nlohmann::json::parse(line));
    }
    return objects;
}

class BatchCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // out1 and out3 are named after the job counts that write to them, so one run's files
        // cannot pass for another's. The folder other stays empty.
        for (const char* sub : {"in", "other", "out", "out1", "out3", "single"}) {
            std::filesystem::create_directories(folder / sub);
        }
        folder.Write("in/cube.obj", kCube);
        folder.Write("in/pyramid.obj", kPyramid);
        folder.Write("in/grid.obj", Grid(3));
    }

    CommandResult Melt(std::vector<std::string> args) {
        args.insert(args.begin(), "melt");
        return RunVornsh(folder, args);
    }

    std::vector<std::string> ListOf(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / sub)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder folder;
};

// Every option reaches every file; the thread count each child is given
// follows --jobs, and the result does not.
TEST_F(BatchCommandTest, EachFileIsWrittenAsItsOwnRunWritesItWhateverTheJobs) {
    // The same list goes to the single runs and to both batches, so an option lost on the way to a
    // child would show as a difference in the files or the hashes.
    const std::vector<std::string> options = {"--passes",       "2",       "--tension",      "37",  "--weld", "exact",
                                              "--no-share-uvs", "--stats", "--stats-format", "json"};
    const std::vector<std::string> names = {"cube.obj", "grid.obj", "pyramid.obj"};
    std::vector<std::string> hashes;
    for (const std::string& name : names) {
        std::vector<std::string> args = {"in/" + name, "-o", "single/" + name};
        args.insert(args.end(), options.begin(), options.end());
        const CommandResult single = Melt(args);
        ASSERT_EQ(single.exitCode, 0) << single.err;
        // at(0) throws when no statistics were printed, where an index of 0 on an empty vector
        // would be undefined.
        hashes.push_back(JsonLines(single.err).at(0)["result_hash"]);
    }
    for (const char* jobs : {"1", "3"}) {
        const std::string out = std::string("out") + jobs;
        std::vector<std::string> args = {"in/cube.obj", "in/grid.obj", "in/pyramid.obj", "--output-dir", out,
                                         "--jobs",      jobs};
        args.insert(args.end(), options.begin(), options.end());
        const CommandResult batch = Melt(args);
        ASSERT_EQ(batch.exitCode, 0) << batch.err;
        EXPECT_EQ(batch.out, "");
        ASSERT_EQ(ListOf(out), names) << "no temporary file is left";
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(folder.Read(out + "/" + names[i]), folder.Read("single/" + names[i])) << jobs << " " << names[i];
        }
        // With three jobs the files may finish in any order, so the hashes are compared as sets
        // and not one by one.
        std::set<std::string> batchHashes;
        for (const nlohmann::json& stats : JsonLines(batch.err)) batchHashes.insert(stats["result_hash"]);
        EXPECT_EQ(batchHashes, std::set<std::string>(hashes.begin(), hashes.end())) << batch.err;
        // In: 6 for the cube, 9 for the grid and 5 for the pyramid. Out: a quad makes 4 faces and
        // a triangle 3, so 24 + 36 + 16 = 76.
        EXPECT_NE(batch.err.find("vornsh: 3 files done, 0 failed; faces 20 in, 76 out; "), std::string::npos)
            << batch.err;
    }
}

TEST_F(BatchCommandTest, AFailingFileFailsTheBatchAndTheOthersAreStillWritten) {
    folder.Write("in/bad.obj", "v 0 0 0\nbogus 1 2\n");
    const CommandResult result =
        Melt({"in/cube.obj", "in/bad.obj", "in/missing.obj", "in/pyramid.obj", "--output-dir", "out", "--jobs", "2"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // The exact listing also shows that the failed files leave neither an output nor a temporary
    // file.
    EXPECT_EQ(ListOf("out"), (std::vector<std::string>{"cube.obj", "pyramid.obj"}));
    EXPECT_EQ(folder.Read("out/cube.obj").substr(0, 2), "v ");
    for (const char* said : {"in/bad.obj:2: unsupported statement 'bogus'", "vornsh: in/bad.obj: failed\n",
                             "in/missing.obj", "vornsh: in/missing.obj: failed\n"}) {
        EXPECT_NE(result.err.find(said), std::string::npos) << said << " in " << result.err;
    }
    // The cube's 6 quads make 24, the pyramid's quad and 4 triangles 16.
    EXPECT_NE(result.err.find("vornsh: 2 files done, 2 failed; faces 11 in, 40 out; "), std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.ends_with(" s\n")) << "the summary comes last: " << result.err;
}

TEST_F(BatchCommandTest, AMissingOutputFolderFailsBeforeAnyFileIsMelted) {
    // A path that exists but is a file must be refused in the same way as one that does not exist.
    folder.Write("plain", "a file, no folder");
    for (const char* where : {"nowhere", "plain"}) {
        const CommandResult result = Melt({"in/cube.obj", "in/grid.obj", "--output-dir", where});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The whole error output is compared, so a line about a single file or a closing summary
        // would fail the test.
        EXPECT_EQ(result.err, std::string("vornsh: there is no folder ") + where + " to write into\n");
    }
}

// A file's lines arrive together, not mixed with another file's.
TEST_F(BatchCommandTest, EachFilesLinesStayTogether) {
    const CommandResult result = Melt({"in/cube.obj", "in/pyramid.obj", "in/grid.obj", "--output-dir", "out", "--jobs",
                                       "3", "--stats", "--passes", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.err);
    std::vector<std::string> firstKeys;
    std::string line;
    int passLines = 0;
    // A read_ms line opens a file's block and sets the count back, and write_ms closes it, by
    // which time the three passes asked for must have been seen. If a second file's read_ms fell
    // between the passes of the first, the count would start again and one of the closing checks
    // would find a number other than 3.
    while (std::getline(lines, line) && !line.starts_with("vornsh: 3 files done")) {
        if (line.starts_with("read_ms=")) {
            passLines = 0;
            firstKeys.push_back(line);
        } else if (line.starts_with("pass_ms=")) {
            ++passLines;
        } else if (line.starts_with("write_ms=")) {
            EXPECT_EQ(passLines, 3) << "another file's lines came between: " << result.err;
        }
    }
    EXPECT_EQ(firstKeys.size(), 3u) << result.err;
}

TEST_F(BatchCommandTest, JsonStatisticsNameEachFileAndHoldEveryKey) {
    // The quotes must be escaped in the JSON and come back unchanged when it is parsed; the space
    // checks that the name stays one argument.
    folder.Write("in/say \"cube\".obj", kCube);
    const CommandResult result = Melt({"in/say \"cube\".obj", "in/pyramid.obj", "--output-dir", "out/", "--passes", "2",
                                       "--stats", "--stats-format", "json"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<nlohmann::json> objects = JsonLines(result.err);
    ASSERT_EQ(objects.size(), 2u) << result.err;
    // Either file may finish first, so an object is picked by its input name and not by its place.
    const nlohmann::json& cube = objects[0]["input"] == "in/say \"cube\".obj" ? objects[0] : objects[1];
    const std::set<std::string> keys = {"input",      "output",      "read_ms",           "divide_ms",    "pass_ms",
                                        "write_ms",   "vertices_in", "faces_in",          "vertices_out", "faces_out",
                                        "merged",     "welded",      "weld_max_distance", "max_valence",  "peak_rss_mb",
                                        "result_hash"};
    for (const nlohmann::json& stats : objects) {
        std::set<std::string> seen;
        for (const auto& [key, value] : stats.items()) seen.insert(key);
        // Comparing whole sets catches a key too many as well as one that is missing.
        EXPECT_EQ(seen, keys);
        // One time for each pass, and two passes were asked for.
        EXPECT_EQ(stats["pass_ms"].size(), 2u);
    }
    // The folder was given as out/ with its slash, which must not be doubled in the path.
    EXPECT_EQ(cube["output"], "out/say \"cube\".obj");
    EXPECT_EQ(cube["vertices_in"], 8);
    EXPECT_EQ(cube["faces_in"], 6);
    EXPECT_EQ(cube["vertices_out"], 26);
    EXPECT_EQ(cube["faces_out"], 24);
    // The 24 quads have 96 corners in all and share 26 vertices, which leaves 70 corners merged
    // into a vertex that was already there.
    EXPECT_EQ(cube["merged"], 70);
    EXPECT_EQ(cube["max_valence"], 4);
    EXPECT_GT(cube["peak_rss_mb"], 0.0);

    // One file without a batch: the same object, the names as given.
    const CommandResult one = Melt({"in/pyramid.obj", "-o", "-", "--stats", "--stats-format", "json", "--passes", "2"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<nlohmann::json> alone = JsonLines(one.err);
    ASSERT_EQ(alone.size(), 1u) << one.err;
    EXPECT_EQ(alone[0]["input"], "in/pyramid.obj");
    EXPECT_EQ(alone[0]["output"], "-");
    const nlohmann::json& pyramid = objects[0]["input"] == "in/pyramid.obj" ? objects[0] : objects[1];
    // The hash depends on neither the output name nor the batch, so the same mesh with the same
    // number of passes gives the same one.
    EXPECT_EQ(alone[0]["result_hash"], pyramid["result_hash"]);
}

// The name becomes part of the test's name, for which the test library accepts only letters,
// digits and underscores. The message is a fragment to be found in the error output.
struct BatchUsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

class BatchUsageTest : public BatchCommandTest, public testing::WithParamInterface<BatchUsageCase> {};

TEST_P(BatchUsageTest, IsRefusedBeforeAnyFileIsMelted) {
    const BatchUsageCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "melt");
    const CommandResult result = RunVornsh(folder, args);
    // A wrong command line ends with 2, while a batch that starts and fails, or lacks its folder,
    // ends with 1.
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(ListOf("out"), std::vector<std::string>{});
}

// The files under other/ are never created, so the clash of names has to be found from the
// arguments alone. Names that differ only in case are refused too, as they would be one file where
// the file system ignores case.
INSTANTIATE_TEST_SUITE_P(
    Options, BatchUsageTest,
    testing::ValuesIn(std::vector<BatchUsageCase>{
        {"SeveralInputsWithoutAFolder", {"in/cube.obj", "in/grid.obj", "-o", "out/x.obj"}, "need --output-dir"},
        {"OutputAndFolder", {"in/cube.obj", "-o", "out/x.obj", "--output-dir", "out"}, "-o and --output-dir"},
        {"SameNameFromTwoFolders",
         {"in/cube.obj", "other/cube.obj", "--output-dir", "out"},
         "'in/cube.obj' and 'other/cube.obj' would both be written as 'cube.obj'"},
        {"NamesThatDifferInCaseOnly",
         {"in/cube.obj", "other/CUBE.obj", "--output-dir", "out"},
         "would both be written"},
        {"StandardInputAmongThem", {"in/cube.obj", "-", "--output-dir", "out"}, "standard input (-) has no name"},
        {"AFolderAsInput", {"in/", "--output-dir", "out"}, "'in/' names no file"},
        {"OnePreviewForManyFiles", {"in/cube.obj", "--output-dir", "out", "--preview", "p.png"}, "--preview"},
        {"JsonWithoutStats", {"in/cube.obj", "-o", "out/x.obj", "--stats-format", "json"}, "--stats"},
        {"UnknownStatsFormat", {"in/cube.obj", "-o", "out/x.obj", "--stats", "--stats-format", "xml"}, "xml"},
        {"StatsFormatAsItsNumber",
         {"in/cube.obj", "-o", "out/x.obj", "--stats", "--stats-format", "1"},
         "must be text or json, not '1'"},
        {"NoJobs", {"in/cube.obj", "--output-dir", "out", "--jobs", "0"}, "--jobs: must be an integer from 1"},
    }),
    [](const testing::TestParamInfo<BatchUsageCase>& info) { return std::string(info.param.name); });

// Ctrl-C reaches the parent alone here, as from kill: it passes it on, and
// the files under way leave nothing behind.
TEST_F(BatchCommandTest, CtrlCStopsEveryFileAndLeavesNoPartialOutput) {
    // 3600 quads each, so that with a million passes no file can be finished when the signal
    // comes.
    const std::string grid = Grid(60);
    for (const char* name : {"in/g1.obj", "in/g2.obj", "in/g3.obj"}) folder.Write(name, grid);
    clitest::RunningCommand running(
        folder,
        {"melt", "in/g1.obj", "in/g2.obj", "in/g3.obj", "--output-dir", "out", "--jobs", "2", "--passes", "1000000"},
        "");
    // Gives the command time to start its children, so that the signal meets files under way and
    // not the reading of the options.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(kill(running.pid(), SIGINT), 0);
    const CommandResult result = running.Finish();
    // 130 is 128 + 2, the shell's number for an end by SIGINT. The command has to return it as its
    // own exit code after cleaning up, instead of dying from the signal.
    EXPECT_EQ(result.exitCode, 130) << "signal " << result.signal << ": " << result.err;
    // Two jobs leave the third file waiting; the files that were stopped and the one that never
    // started all count as not melted, and none as failed.
    EXPECT_NE(result.err.find("0 files done, 0 failed, 3 not melted"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("interrupted"), std::string::npos) << result.err;
    EXPECT_EQ(ListOf("out"), std::vector<std::string>{});
}

}  // namespace
