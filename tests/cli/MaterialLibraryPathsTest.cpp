// mtllib names of the output: from another folder they reach the same file,
// beside the input they stay as written.
#include "cli/MaterialLibraryPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TemporaryFolder.h"

namespace {

struct PathCase {
    const char* name;
    const char* libraries;
    const char* input;   // below the folder, or "-"
    const char* output;  // below the folder, or "-"
    const char* written;
};

class MaterialLibraryPathsTest : public testing::TestWithParam<PathCase> {};

TEST_P(MaterialLibraryPathsTest, ReachTheSameFileFromTheOutput) {
    const PathCase& c = GetParam();
    const clitest::TemporaryFolder folder;
    const auto under = [&folder](const std::string& path) { return path == "-" ? path : folder / path; };
    EXPECT_EQ(RelocatedMaterialLibraries(c.libraries, under(c.input), under(c.output)), c.written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, MaterialLibraryPathsTest, testing::ValuesIn(std::vector<PathCase>{
    {"SameFolderAsWritten",  "./cube.mtl",          "in.obj",       "out.obj",      "./cube.mtl"},
    {"IntoASubfolder",       "cube.mtl",            "in.obj",       "a/b/out.obj",  "../../cube.mtl"},
    {"IntoTheParent",        "mtl/cube.mtl",        "a/in.obj",     "out.obj",      "a/mtl/cube.mtl"},
    {"IntoASibling",         "../lib/cube.mtl",     "a/in.obj",     "b/out.obj",    "../lib/cube.mtl"},
    {"DotSegments",          "./x/../cube.mtl",     "a/in.obj",     "b/out.obj",    "../a/cube.mtl"},
    {"EachOfSeveral",        "x.mtl  y.mtl",        "a/in.obj",     "out.obj",      "a/x.mtl a/y.mtl"},
    {"AbsoluteStays",        "/srv/cube.mtl",       "a/in.obj",     "out.obj",      "/srv/cube.mtl"},
    {"FromStandardInput",    "cube.mtl",            "-",            "b/out.obj",    "cube.mtl"},
    {"ToStandardOutput",     "cube.mtl",            "a/in.obj",     "-",            "cube.mtl"},
}), [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });
// clang-format on

// A name with blanks is one file when that file exists beside the input.
TEST(MaterialLibraryPathsTest, ANameWithBlanksThatExistsIsOneFile) {
    const clitest::TemporaryFolder folder;
    std::filesystem::create_directories(folder / "a");
    folder.Write("a/my lib.mtl", "newmtl red\n");
    EXPECT_EQ(RelocatedMaterialLibraries("my lib.mtl", folder / "a/in.obj", folder / "out.obj"), "a/my lib.mtl");
    EXPECT_EQ(RelocatedMaterialLibraries("my other.mtl", folder / "a/in.obj", folder / "out.obj"), "a/my a/other.mtl");
}

}  // namespace
