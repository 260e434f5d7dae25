// Which formats each build chooses and reads: the Linux build by extension or
// name, the Windows build OBJ only, refusing the others by name.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "cli/OtherFormats.h"

namespace {

TEST(OtherFormatsTest, TheExtensionChoosesOnlyWhereTheFormatsAreBuilt) {
    // Without the other formats, even a .GLB name falls back to OBJ, so the expected value depends
    // on the build.
    const MeshFormat byExtension = OtherFormatsBuiltIn() ? MeshFormat::Glb : MeshFormat::Obj;
    EXPECT_EQ(ChosenFormat("models/Scan.GLB", std::nullopt), byExtension);
    // The dot belongs to the folder: the last path component, scan, has no extension.
    EXPECT_EQ(ChosenFormat("models.ply/scan", std::nullopt), MeshFormat::Obj);
    EXPECT_EQ(ChosenFormat("-", std::nullopt), MeshFormat::Obj);
    // A format given explicitly wins over the name, on both kinds of build, as the .stl name read
    // as OBJ shows too.
    EXPECT_EQ(ChosenFormat("-", MeshFormat::Off), MeshFormat::Off);
    EXPECT_EQ(ChosenFormat("scan.stl", MeshFormat::Obj), MeshFormat::Obj);
}

TEST(OtherFormatsTest, HelpSaysWhatThisBuildReads) {
    const std::string help = FormatsHelp();
    EXPECT_NE(help.find(OtherFormatsBuiltIn() ? "reads and writes OBJ, PLY" : "reads and writes OBJ only"),
              std::string::npos)
        << help;
}

TEST(OtherFormatsTest, ABuildWithoutThemRefusesThemByName) {
    if (OtherFormatsBuiltIn()) GTEST_SKIP() << "this build reads the other formats";
    try {
        ReadOtherFormat("scan.ply", MeshFormat::Ply);
        // Reached only when the call returns without throwing. FAIL returns from the test and
        // throws nothing by default, so the handler below sees only what ReadOtherFormat threw.
        FAIL() << "read a PLY file";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "this build reads and writes OBJ only, not PLY (text)");
    }
}

}  // namespace
