// The melt's output bytes for a table of meshes and settings, compared with
// committed files. The native, the sanitized and the i686 build (under Wine)
// all compare with the same files, so their outputs are identical to the byte.
// After a deliberate change of the results, tools/golden rewrites the files
// from the native build (VORNSH_WRITE_GOLDEN=1); review them before committing.
// The input is copied into the run's folder, so that its mtllib names stay
// as written unless a case writes the output into another folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/ChildProcess.h"
#include "cli/FileAccess.h"
#include "cli/MeltCommand.h"
#include "cli/MeltOptions.h"
#include "tests/cli/CapturedDescriptor.h"
#include "tests/cli/CubeStatistics.h"
#include "tests/cli/TemporaryFolder.h"

namespace {

using clitest::TemporaryFolder;

struct GoldenCase {
    const char* name;  // the golden file: golden/NAME.obj
    const char* mesh;  // the input: golden/in/MESH.obj
    std::vector<std::string> settings;
    const char* outputFolder = "";  // below the input's folder; empty: beside it
};

// The cases with --no-share-uvs hold the uv array as the melt leaves it, one
// entry per corner; the others, each distinct texture coordinate once.
const std::vector<GoldenCase> kCases = {
    {"cube-passes2-tension37", "cube", {"--passes", "2", "--tension", "37", "--no-share-uvs"}},
    {"cube-no-smooth", "cube", {"--no-smooth", "--no-share-uvs"}},
    {"cube-no-subdivide-passes3", "cube", {"--no-subdivide", "--passes", "3", "--no-share-uvs"}},
    {"mixed-ngons", "mixed-ngons", {"--no-share-uvs"}},
    {"mixed-ngons-tension100", "mixed-ngons", {"--tension", "100", "--passes", "2", "--no-share-uvs"}},
    {"mixed-ngons-unchanged", "mixed-ngons", {"--no-subdivide", "--no-smooth", "--no-share-uvs"}},
    {"open-grid-passes3-tension10", "open-grid", {"--passes", "3", "--tension", "10", "--no-share-uvs"}},
    {"textured-pyramid", "textured-pyramid", {"--tension", "50", "--no-share-uvs"}},
    {"textured-pyramid-no-smooth", "textured-pyramid", {"--no-smooth", "--no-share-uvs"}},
    // Midpoints and centroids pass through 15-digit text: ties round half to even.
    {"decimal-ties-no-smooth", "decimal-ties", {"--no-smooth", "--no-share-uvs"}},
    {"decimal-ties-passes2-tension63", "decimal-ties", {"--passes", "2", "--tension", "63", "--no-share-uvs"}},
    {"cube-passes2-tension37-shared-uvs", "cube", {"--passes", "2", "--tension", "37"}},
    // o and g stand before the first quad of their first source face.
    {"textured-pyramid-shared-uvs", "textured-pyramid", {"--tension", "50"}},
    {"textured-pyramid-no-subdivide-shared-uvs", "textured-pyramid", {"--no-subdivide", "--passes", "2"}},
    {"named-groups-passes2", "named-groups", {"--passes", "2"}},
    {"named-groups-no-subdivide", "named-groups", {"--no-subdivide"}},
    // From another folder, mtllib names the same file by another path.
    {"cube-no-smooth-output-elsewhere", "cube", {"--no-smooth"}, "melted/deeper"},
};

std::string GoldenPath(const std::string& name) { return std::string(VORNSH_GOLDEN_FOLDER) + "/" + name + ".obj"; }

std::string InputPath(const GoldenCase& c) { return GoldenPath(std::string("in/") + c.mesh); }

MeltOptions OptionsFor(const std::string& input, const GoldenCase& c, const std::string& output,
                       std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"vornsh", "melt", input, "-o", output};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (const auto* error = std::get_if<UsageError>(&parsed)) ADD_FAILURE() << error->message;
    return std::get<MeltOptions>(parsed);
}

// Names the first line that differs, which a plain comparison of two large
// texts would not show.
void ExpectSameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    std::size_t line = 1;
    std::size_t start = 0;
    const std::size_t common = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < common && actual[i] == expected[i]; ++i) {
        if (actual[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    // A CR shows, so that a line end that became CR LF is seen.
    const auto lineAt = [start](const std::string& text) {
        std::string shown;
        for (std::size_t i = start; i < text.size() && text[i] != '\n'; ++i) {
            shown += text[i] == '\r' ? std::string("\\r") : std::string(1, text[i]);
        }
        return shown;
    };
    ADD_FAILURE() << "line " << line << " differs:\n  got      '" << lineAt(actual) << "'\n  expected '"
                  << lineAt(expected) << "'";
}

std::string CaseName(std::string name) {
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
}

class GoldenOutputTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenOutputTest, MatchesTheCommittedBytes) {
    const GoldenCase& c = GetParam();
    const TemporaryFolder folder;
    folder.Write("in.obj", clitest::ReadFileBytes(InputPath(c)));
    const std::string outputFolder = c.outputFolder[0] == '\0' ? std::string() : std::string(c.outputFolder) + "/";
    std::filesystem::create_directories(folder / outputFolder);
    const std::string output = outputFolder + "out.obj";
    folder.Write(output, "earlier output\n");  // the commit replaces a file that exists
    ASSERT_EQ(RunMeltCommand(OptionsFor(folder / "in.obj", c, folder / output)), MeltOutcome::Done);
    const std::string bytes = folder.Read(output);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder / outputFolder)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected =
        outputFolder.empty() ? std::vector<std::string>{"in.obj", "out.obj"} : std::vector<std::string>{"out.obj"};
    EXPECT_EQ(left, expected) << "no temporary file is left";

    if (std::getenv("VORNSH_WRITE_GOLDEN") != nullptr) {
        clitest::WriteFileBytes(GoldenPath(c.name), bytes);
        GTEST_SKIP() << "wrote " << GoldenPath(c.name);
    }
    const std::string golden = clitest::ReadFileBytes(GoldenPath(c.name));
    ASSERT_FALSE(golden.empty()) << "no golden file " << GoldenPath(c.name);
    ExpectSameBytes(bytes, golden);
}

INSTANTIATE_TEST_SUITE_P(Meshes, GoldenOutputTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase>& info) { return CaseName(info.param.name); });

// result_hash of each case against a committed value, for one thread and
// for eight: the same on every build and every thread count.
class ResultHashGoldenTest : public testing::TestWithParam<std::tuple<GoldenCase, int>> {};

std::string HashPath(const std::string& name) { return std::string(VORNSH_GOLDEN_FOLDER) + "/" + name + ".hash"; }

TEST_P(ResultHashGoldenTest, MatchesTheCommittedHash) {
    const auto& [c, threads] = GetParam();
    const TemporaryFolder folder;
    clitest::CapturedDescriptor err(kStandardError);
    const MeltOutcome outcome = RunMeltCommand(
        OptionsFor(InputPath(c), c, folder / "out.obj", {"--stats", "--quiet", "--threads", std::to_string(threads)}));
    const std::string text = err.Finish();
    ASSERT_EQ(outcome, MeltOutcome::Done);
    const std::size_t at = text.find("result_hash=");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string hash = text.substr(at + 12, text.find('\n', at) - at - 12) + "\n";
    ASSERT_EQ(hash.size(), 33u) << hash;

    if (std::getenv("VORNSH_WRITE_GOLDEN") != nullptr) {
        if (threads == 1) clitest::WriteFileBytes(HashPath(c.name), hash);
        GTEST_SKIP() << "wrote " << HashPath(c.name);
    }
    EXPECT_EQ(hash, clitest::ReadFileBytes(HashPath(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Meshes, ResultHashGoldenTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(1, 8)),
                         [](const testing::TestParamInfo<std::tuple<GoldenCase, int>>& info) {
                             return CaseName(std::get<0>(info.param).name) + "_threads" +
                                    std::to_string(std::get<1>(info.param));
                         });

std::vector<std::string> WithoutMaterialLibraries(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("mtllib ")) lines.push_back(line);
    }
    return lines;
}

// The built vornsh, as a batch of files and their child processes, on every
// build: the same bytes and hashes as one file's run, and a bad file named.
// The outputs go into another folder, which changes only the mtllib names.
TEST(GoldenBatchTest, EachFileHasItsGoldenBytesAndHash) {
    const std::vector<std::string> cases = {"cube-no-smooth", "textured-pyramid-no-smooth", "decimal-ties-no-smooth"};
    const TemporaryFolder folder;
    std::filesystem::create_directories(folder / "in");
    std::filesystem::create_directories(folder / "out");
    std::vector<std::string> args = {"melt"};
    for (const GoldenCase& c : kCases) {
        if (std::find(cases.begin(), cases.end(), c.name) == cases.end()) continue;
        ASSERT_EQ(c.settings, (std::vector<std::string>{"--no-smooth", "--no-share-uvs"})) << c.name;
        folder.Write(std::string("in/") + c.name + ".obj", clitest::ReadFileBytes(InputPath(c)));
        args.push_back(folder / "in/" + c.name + ".obj");
    }
    ASSERT_EQ(args.size(), cases.size() + 1);
    folder.Write("in/bad.obj", "bogus\n");
    args.push_back(folder / "in/bad.obj");
    args.insert(args.end(), {"--output-dir", folder / "out", "--jobs", "2", "--no-smooth", "--no-share-uvs", "--stats",
                             "--stats-format", "json"});
    const std::string program = ThisProgram();
    const std::string vornsh =
        program.substr(0, program.find_last_of("/\\") + 1) + "vornsh" + (program.ends_with(".exe") ? ".exe" : "");
    const ChildRun run = RunProgram(vornsh, args);
    EXPECT_EQ(run.exitCode, 1) << run.standardError;
    EXPECT_NE(run.standardError.find("bad.obj: failed"), std::string::npos) << run.standardError;
    EXPECT_NE(run.standardError.find("vornsh: 3 files done, 1 failed; faces "), std::string::npos) << run.standardError;
    for (const std::string& name : cases) {
        const std::string output = folder.Read("out/" + name + ".obj");
        EXPECT_EQ(WithoutMaterialLibraries(output), WithoutMaterialLibraries(clitest::ReadFileBytes(GoldenPath(name))))
            << name;
        std::string hash = clitest::ReadFileBytes(HashPath(name));
        hash.pop_back();
        EXPECT_NE(run.standardError.find("\"result_hash\":\"" + hash + "\"}"), std::string::npos)
            << name << ": " << run.standardError;
    }
}

// The standard streams are made binary: no line end becomes CR LF on Windows.
TEST(GoldenStreamsTest, StandardOutputCarriesTheSameBytes) {
    const GoldenCase& c = kCases.front();
    clitest::CapturedDescriptor out(kStandardOutput);
    const MeltOutcome outcome = RunMeltCommand(OptionsFor(InputPath(c), c, "-"));
    const std::string bytes = out.Finish();
    ASSERT_EQ(outcome, MeltOutcome::Done);
    ExpectSameBytes(bytes, clitest::ReadFileBytes(GoldenPath(c.name)));
}

TEST(GoldenStreamsTest, StatisticsGoToStandardError) {
    const GoldenCase& c = kCases.front();
    const TemporaryFolder folder;
    clitest::CapturedDescriptor err(kStandardError);
    const MeltOutcome outcome = RunMeltCommand(OptionsFor(InputPath(c), c, folder / "out.obj", {"--stats"}));
    const std::string text = err.Finish();
    ASSERT_EQ(outcome, MeltOutcome::Done);
    clitest::ExpectCubeStatisticsAtTwoPasses(text);
}

}  // namespace
