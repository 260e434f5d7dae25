// mtllib names of the output: from another folder they reach the same file,
// beside the input they stay as written.
#include "obj/MaterialLibraryPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of its own under the test's temporary folder, empty at the start.
std::string FreshFolder() {
    const fs::path folder = fs::path(testing::TempDir()) / "material-library-paths";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.generic_string();
}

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
    const std::string folder = FreshFolder();
    const auto under = [&folder](const std::string& path) { return path == "-" ? path : folder + "/" + path; };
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
    const std::string folder = FreshFolder();
    fs::create_directories(folder + "/a");
    std::ofstream(folder + "/a/my lib.mtl") << "newmtl red\n";
    const std::string input = folder + "/a/in.obj", output = folder + "/out.obj";
    EXPECT_EQ(RelocatedMaterialLibraries("my lib.mtl", input, output), "a/my lib.mtl");
    EXPECT_EQ(RelocatedMaterialLibraries("my other.mtl", input, output), "a/my a/other.mtl");
}

}  // namespace
