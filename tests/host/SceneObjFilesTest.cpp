// OBJ files into and out of the scene as both host programs use them, on the
// in-process host: what is opened is selected and named after its file, what
// is exported is the file again, and each failure says which it is.
#include "host/sceneaccess/SceneObjFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "host/scene/Host.h"
#include "host/sceneaccess/LinkedSceneExports.h"

namespace {

using Reason = vornhost::SceneFileError::Reason;

// Numbers in their shortest form, texture coordinates in order of first use
// and materials changing once per run, as the writer gives them: the file
// comes back byte for byte.
const char kPyramid[] =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0.1 0.2 1.5\n"
    "vt 0 0\nvt 0 1\nvt 1 0\n"
    "f 1/1 3/2 2/3\n"
    "usemtl stone\nf 1/1 2/3 4/2\nf 2/3 3/2 4/1\n"
    "usemtl moss\nf 3/2 1/1 4/3\n";

class SceneObjFilesTest : public testing::Test {
protected:
    void SetUp() override { vornhost::CurrentHost().Reset(); }
    void TearDown() override { vornhost::CurrentHost().Reset(); }

    std::string PathOf(const std::string& name) const {
        const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "scene-obj-files";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static Reason FailureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const vornhost::SceneFileError& error) {
            return error.reason();
        }
        ADD_FAILURE() << "no SceneFileError";
        return Reason::CannotWrite;
    }

    const vornhost::SceneAccess scene{vornhost::LinkedSceneExports()};
};

TEST_F(SceneObjFilesTest, OpenedFileIsSelectedUnderItsNameAndExportsToTheSameBytes) {
    const vornhost::OpenedObj opened = vornhost::OpenObjFile(scene, Write("pyramid.obj", kPyramid));
    EXPECT_EQ(scene.Selection(), opened.object);
    EXPECT_EQ(opened.mesh.faces.size(), 4u);
    const auto entries = scene.List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "pyramid");
    EXPECT_EQ(entries[0].materials, 3) << "the default, stone and moss";

    const std::string out = PathOf("exported.obj");
    vornhost::ExportSelectionAsObj(scene, out);
    EXPECT_EQ(Read(out), kPyramid);
}

TEST_F(SceneObjFilesTest, EachFailureNamesItsReason) {
    const std::string broken = Write("broken.obj", "v 1 2 3\nv 1 2\n");
    EXPECT_EQ(FailureOf([&] { vornhost::OpenObjFile(scene, PathOf("absent.obj")); }), Reason::CannotRead);
    EXPECT_EQ(FailureOf([&] { vornhost::OpenObjFile(scene, broken); }), Reason::NotObj);
    EXPECT_TRUE(scene.List().empty()) << "nothing of a bad file enters the scene";
    EXPECT_EQ(FailureOf([&] { vornhost::ExportSelectionAsObj(scene, PathOf("none.obj")); }), Reason::NoPolyhedron);
}

TEST_F(SceneObjFilesTest, ReaderErrorKeepsItsFileAndLine) {
    const std::string broken = Write("broken.obj", "v 1 2 3\nv 1 2\n");
    try {
        vornhost::OpenObjFile(scene, broken);
        FAIL() << "no error";
    } catch (const vornhost::SceneFileError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(broken + ":2: ", 0), 0u) << error.what();
    }
}

TEST_F(SceneObjFilesTest, SelectionWithoutObjFormLeavesNoFile) {
    vornhost::MeshData mesh;
    mesh.positions = {{std::numeric_limits<float>::infinity(), 0, 0}};
    mesh.faces = {{{{0, 0}}, 0}};
    ASSERT_NE(scene.Add(mesh), 0);
    const std::string out = PathOf("infinite.obj");
    std::filesystem::remove(out);
    EXPECT_EQ(FailureOf([&] { vornhost::ExportSelectionAsObj(scene, out); }), Reason::NoObjForm);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
