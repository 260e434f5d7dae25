// The inspect report's bytes for a few meshes and options, compared with
// committed files: the native, the sanitized and the i686 build (under Wine)
// print the same report, figures and host-array sizes alike. tools/golden
// rewrites the files with the melt's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/FileAccess.h"
#include "cli/InspectCommand.h"
#include "cli/MeltOptions.h"
#include "tests/cli/CapturedDescriptor.h"
#include "tests/cli/TemporaryFolder.h"

namespace {

using clitest::TemporaryFolder;

struct InspectGoldenCase {
    const char* name;  // the golden file: golden/inspect/NAME
    const char* mesh;  // the input: golden/in/MESH.obj
    std::vector<std::string> settings;
};

const std::vector<InspectGoldenCase> kCases = {
    {"cube.txt", "cube", {}},
    {"cube-passes0.json", "cube", {"--passes", "0", "--format", "json"}},
    {"mixed-ngons-weld-exact.txt", "mixed-ngons", {"--weld", "exact"}},
    {"open-grid-no-subdivide.json", "open-grid", {"--no-subdivide", "--format", "json"}},
    {"textured-pyramid-no-smooth.txt", "textured-pyramid", {"--no-smooth"}},
    {"decimal-ties.json", "decimal-ties", {"--format", "json"}},
};

std::string GoldenFolder() { return VORNSH_GOLDEN_FOLDER; }

InspectOptions OptionsFor(const InspectGoldenCase& c) {
    std::vector<std::string> args = {"vornsh", "inspect", "in.obj"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (const auto* error = std::get_if<UsageError>(&parsed)) ADD_FAILURE() << error->message;
    return std::get<InspectOptions>(parsed);
}

// The report names its input as given: a name relative to the run's folder
// reads the same on every machine.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

class InspectGoldenTest : public testing::TestWithParam<InspectGoldenCase> {};

TEST_P(InspectGoldenTest, MatchesTheCommittedBytes) {
    const InspectGoldenCase& c = GetParam();
    const TemporaryFolder folder;
    folder.Write("in.obj", clitest::ReadFileBytes(GoldenFolder() + "/in/" + c.mesh + ".obj"));
    std::string report;
    {
        const InFolder in(folder.path());
        clitest::CapturedDescriptor out(kStandardOutput);
        const MeltOutcome outcome = RunInspectCommand(OptionsFor(c));
        report = out.Finish();
        ASSERT_EQ(outcome, MeltOutcome::Done);
    }
    const std::string golden = GoldenFolder() + "/inspect/" + c.name;
    if (std::getenv("VORNSH_WRITE_GOLDEN") != nullptr) {
        clitest::WriteFileBytes(golden, report);
        GTEST_SKIP() << "wrote " << golden;
    }
    EXPECT_EQ(report, clitest::ReadFileBytes(golden));
}

// The same prefix as the melt's cases, so that tools/golden rewrites these too.
INSTANTIATE_TEST_SUITE_P(Meshes, InspectGoldenTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InspectGoldenCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == '-' || ch == '.') ch = '_';
                             }
                             return name;
                         });

}  // namespace
