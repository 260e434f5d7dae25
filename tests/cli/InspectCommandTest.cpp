// vornsh inspect end to end: its predictions against what melt then makes,
// for a table of meshes and options; its report parsed back as JSON; and its
// failures, which are melt's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/CommandRunner.h"

namespace {

using clitest::CommandResult;
using clitest::RunVornsh;
using clitest::TemporaryFolder;
using nlohmann::json;

struct InspectMesh {
    const char* name;
    std::string obj;
};

// Closed, with texture coordinates shared between faces.
const char* const kCube = R"(v -1 -1 -1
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
f 1/1 3/2 4/3 2/4
f 5/1 6/2 8/3 7/4
f 1/1 2/2 6/3 5/4
f 3/1 7/2 8/3 4/4
f 1/1 5/2 7/3 3/4
f 2/1 4/2 8/3 6/4
)";

// 3 x 2 unit quads without texture coordinates: an open border all round.
std::string OpenGrid() {
    std::string text;
    for (int y = 0; y <= 2; ++y) {
        for (int x = 0; x <= 3; ++x) text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const int c = y * 4 + x + 1;
            text += "f " + std::to_string(c) + " " + std::to_string(c + 1) + " " + std::to_string(c + 5) + " " +
                    std::to_string(c + 4) + "\n";
        }
    }
    return text;
}

// Three triangles on one edge, and a vertex of no face.
const char* const kFinWithIsolatedVertex = R"(v 0 0 0
v 1 0 0
v 0 1 0
v 0 -1 0
v 0 0 1
v 9 9 9
vt 0 0
vt 1 0
vt 0 1
f 1/1 2/2 3/3
f 2/2 1/1 4/3
f 1/1 2/2 5/3
)";

// A triangle, a pentagon and a hexagon sharing edges.
const char* const kNgons = R"(v 0 0 0
v 2 0 0
v 1 2 0
v 3 2 0
v 4 0 0
v 3 -2 0
v 1 -2 0
v 0 -1 0
v -1 -1 0
vt 0 0
vt 0.5 0
vt 1 0.5
vt 0.25 0.75
f 1/1 2/2 3/3
f 2/1 5/2 4/3 3/4 2/1
f 1/4 9/3 8/2 7/1 6/2 2/3
)";

// Two triangles 0.004 apart in z at x = 10000, where the vertex key cannot
// tell them apart: the key rule welds them, exact keeps them apart.
const char* const kKeyWelded = R"(v 10000 0 0
v 10001 0 0
v 10000 1 0
v 10000 0 0.004
v 10001 0 0.004
v 10000 1 0.004
f 1 2 3
f 4 5 6
)";

const std::vector<InspectMesh> kMeshes = {
    {"cube", kCube},   {"open_grid", OpenGrid()},  {"fin_isolated", kFinWithIsolatedVertex},
    {"ngons", kNgons}, {"key_welded", kKeyWelded},
};

const std::vector<std::vector<std::string>> kOptionSets = {
    {},
    {"--no-subdivide"},
    {"--weld", "exact"},
    {"--weld", "0.01"},
    {"--passes", "0"},
    {"--no-smooth", "--weld", "exact"},
    {"--no-subdivide", "--no-smooth"},
    {"--passes", "3"},
};

std::map<std::string, std::string> StatisticsOf(const std::string& err) {
    std::map<std::string, std::string> values;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

std::size_t LinesStarting(const std::string& text, const std::string& prefix) {
    std::size_t count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) count += line.starts_with(prefix) ? 1 : 0;
    return count;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& extra) {
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

json InspectJson(const TemporaryFolder& folder, const std::vector<std::string>& options) {
    const CommandResult inspected = RunVornsh(folder, With({"inspect", "mesh.obj", "--format", "json"}, options));
    EXPECT_EQ(inspected.exitCode, 0) << inspected.err;
    EXPECT_EQ(inspected.err, "");
    return json::parse(inspected.out);
}

class InspectPredictionTest : public testing::TestWithParam<InspectMesh> {};

TEST_P(InspectPredictionTest, MatchesWhatMeltMakes) {
    const TemporaryFolder folder;
    folder.Write("mesh.obj", GetParam().obj);
    // The default weld's figures are melt's with the default weld, whatever
    // the options predicted.
    const CommandResult keyed = RunVornsh(folder, {"melt", "mesh.obj", "-o", "keyed.obj", "--stats"});
    ASSERT_EQ(keyed.exitCode, 0) << keyed.err;
    std::map<std::string, std::string> keyStatistics = StatisticsOf(keyed.err);

    for (const std::vector<std::string>& options : kOptionSets) {
        SCOPED_TRACE(testing::PrintToString(options));
        const json report = InspectJson(folder, options);
        EXPECT_EQ(report["welded"].get<long>(), std::stol(keyStatistics["welded"]));
        EXPECT_EQ(report["weld_max_distance"].get<double>(), std::stod(keyStatistics["weld_max_distance"]));

        const CommandResult melted =
            RunVornsh(folder, With({"melt", "mesh.obj", "-o", "out.obj", "--stats", "--quiet"}, options));
        ASSERT_EQ(melted.exitCode, 0) << melted.err;
        std::map<std::string, std::string> statistics = StatisticsOf(melted.err);
        const json& result = report["result"];
        EXPECT_EQ(result["vertices"].get<std::size_t>(), std::stoul(statistics["vertices_out"]));
        EXPECT_EQ(result["faces"].get<std::size_t>(), std::stoul(statistics["faces_out"]));
        EXPECT_EQ(report["vertices"].get<std::size_t>(), std::stoul(statistics["vertices_in"]));
        EXPECT_EQ(report["faces"].get<std::size_t>(), std::stoul(statistics["faces_in"]));

        const std::string shared = folder.Read("out.obj");
        EXPECT_EQ(result["vertices"].get<std::size_t>(), LinesStarting(shared, "v "));
        EXPECT_EQ(result["faces"].get<std::size_t>(), LinesStarting(shared, "f "));
        EXPECT_EQ(result["written_uvs"].get<std::size_t>(), LinesStarting(shared, "vt "));
        const CommandResult unshared =
            RunVornsh(folder, With({"melt", "mesh.obj", "-o", "-", "--quiet", "--no-share-uvs"}, options));
        ASSERT_EQ(unshared.exitCode, 0) << unshared.err;
        EXPECT_EQ(result["uvs"].get<std::size_t>(), LinesStarting(unshared.out, "vt "));
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, InspectPredictionTest, testing::ValuesIn(kMeshes),
                         [](const testing::TestParamInfo<InspectMesh>& info) { return std::string(info.param.name); });

// The cube as counted by hand: 8 corners, 12 edge midpoints and 6 centroids;
// the arrays of a pass's copy, then the subdivision's own with its spare
// vertex and its room for five corners a quad.
TEST(InspectReportTest, CountsTheCubeAndItsHostArrays) {
    const TemporaryFolder folder;
    folder.Write("mesh.obj", kCube);
    const json report = InspectJson(folder, {});
    EXPECT_EQ(report["edges"], 12);
    EXPECT_EQ(report["border_edges"], 0);
    EXPECT_EQ(report["valence_min"], 3);
    EXPECT_EQ(report["bounding_box"]["min"], json::parse("[-1, -1, -1]"));
    const json& result = report["result"];
    EXPECT_EQ(result["vertices"], 26);
    EXPECT_EQ(result["faces"], 24);
    EXPECT_EQ(result["uvs"], 96);
    EXPECT_EQ(result["host_bytes_by_array"],
              json::parse(R"({"vertices": 312, "uvs": 768, "face_pointers": 96, "faces": 672, "corners": 1536})"));
    EXPECT_EQ(result["host_bytes"], 312 + 768 + 96 + 672 + 1536);
    const json unsmoothed = InspectJson(folder, {"--passes", "0"})["result"];
    EXPECT_EQ(unsmoothed["host_bytes_by_array"],
              json::parse(R"({"vertices": 324, "uvs": 768, "face_pointers": 96, "faces": 672, "corners": 1920})"));
}

// A name with quotes, backslashes, a control character and a byte that is no
// UTF-8 still gives a document that parses, and the name comes back.
TEST(InspectReportTest, JsonEscapesTheInputName) {
    const TemporaryFolder folder;
    const std::string name = "a \"quoted\" \\ name\t\xc3\xa9.obj";
    folder.Write(name, kCube);
    CommandResult inspected = RunVornsh(folder, {"inspect", name, "--format", "json"});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    EXPECT_EQ(json::parse(inspected.out)["input"], name);

    const std::string latin1 = "caf\xe9.obj";
    folder.Write(latin1, kCube);
    inspected = RunVornsh(folder, {"inspect", latin1, "--format", "json"});
    ASSERT_EQ(inspected.exitCode, 0) << inspected.err;
    EXPECT_EQ(json::parse(inspected.out)["input"], "caf\xc3\xa9.obj") << "the byte read as its code point";
}

// Where the default weld cannot key a mesh, melt fails with it; inspect
// fails alike, and with another rule says why and predicts that rule's melt.
TEST(InspectReportTest, AKeyOutOfRangeFailsOnlyTheDefaultWeld) {
    const TemporaryFolder folder;
    folder.Write("mesh.obj", "v 1e36 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n");
    const CommandResult melted = RunVornsh(folder, {"melt", "mesh.obj", "-o", "out.obj"});
    const CommandResult inspected = RunVornsh(folder, {"inspect", "mesh.obj"});
    ASSERT_NE(melted.exitCode, 0);
    EXPECT_EQ(inspected.exitCode, melted.exitCode);
    EXPECT_EQ(inspected.err, melted.err);
    EXPECT_EQ(inspected.out, "");

    const json report = InspectJson(folder, {"--weld", "exact"});
    EXPECT_TRUE(report["welded"].is_null());
    EXPECT_NE(report["weld_error"].get<std::string>().find("EOverflow"), std::string::npos) << report.dump();
    EXPECT_EQ(report["result"]["vertices"], 7);
}

// Bad input ends inspect as it ends melt: the same message, the same status.
TEST(InspectFailureTest, BadInputFailsAsMeltFails) {
    const struct {
        const char* name;
        const char* input;  // written as mesh.obj, or none
    } cases[] = {
        {"missing file", nullptr},
        {"no faces", "v 1 2 3\n"},
        {"index out of range", "v 0 0 0\nv 1 0 0\nf 1 2 9\n"},
        {"another format", "solid part\nfacet normal 0 0 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder folder;
        if (c.input != nullptr) folder.Write("mesh.obj", c.input);
        const CommandResult melted = RunVornsh(folder, {"melt", "mesh.obj", "-o", "out.obj"});
        const CommandResult inspected = RunVornsh(folder, {"inspect", "mesh.obj"});
        EXPECT_EQ(melted.exitCode, 1);
        EXPECT_EQ(inspected.exitCode, melted.exitCode);
        EXPECT_EQ(inspected.err, melted.err);
        EXPECT_EQ(inspected.out, "");
    }
}

TEST(InspectFailureTest, BadOptionsAreUsageErrors) {
    const TemporaryFolder folder;
    folder.Write("mesh.obj", kCube);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"inspect", "mesh.obj", "--format", "xml"},
             {"inspect", "mesh.obj", "--weld", "-1"},
             {"inspect", "mesh.obj", "-o", "out.obj"},
             {"inspect"},
         }) {
        SCOPED_TRACE(testing::PrintToString(args));
        const CommandResult result = RunVornsh(folder, args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("Run 'vornsh inspect --help'"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

TEST(InspectFailureTest, CtrlCWhileReadingPrintsNoReport) {
    const TemporaryFolder folder;
    ASSERT_EQ(mkfifo((folder / "in.fifo").c_str(), 0600), 0);
    const int fifo = open((folder / "in.fifo").c_str(), O_RDWR | O_NONBLOCK);  // holds the pipe open
    ASSERT_GE(fifo, 0);
    clitest::RunningCommand running(folder, {"inspect", "in.fifo"}, "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(running.pid(), SIGINT), 0);
    const CommandResult result = running.Finish();
    close(fifo);
    EXPECT_EQ(result.exitCode, 130) << "signal " << result.signal << ": " << result.err;
    EXPECT_EQ(result.err, "vornsh: interrupted; nothing written\n");
    EXPECT_EQ(result.out, "");
}

}  // namespace
