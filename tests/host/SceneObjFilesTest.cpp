// OBJ files into and out of the scene as both host programs use them, on the
// in-process host: what is opened is selected and named after its file, what
// is exported is the file again, what is made from it keeps what the file
// carried, and each failure says which it is.
#include "host/sceneaccess/SceneObjFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "host/scene/Host.h"
#include "host/sceneaccess/LinkedSceneExports.h"
#include "host/tools/QuadDivide.h"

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
    // The file's lines but v, vt and the faces' corners.
    static std::string StatementsBesideTheMesh(const std::string& text) {
        std::string kept;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("f ", 0) == 0) {
                kept += "f\n";
            } else if (line.rfind("v", 0) != 0) {
                kept += line + "\n";
            }
        }
        return kept;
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

    // Quad divides the selection into a new selected object that has, as the
    // extension's melt result has, a texture coordinate for every corner.
    void MeltSelection() const {
        vornhost::MeshData mesh;
        ASSERT_TRUE(scene.Read(scene.Selection(), mesh));
        vornhost::MeshData melted = vornhost::QuadDivide(mesh);
        melted.uvs.clear();
        for (vornhost::MeshFace& face : melted.faces) {
            for (vornhost::MeshCorner& corner : face.corners) {
                corner.uv = static_cast<int32_t>(melted.uvs.size());
                melted.uvs.push_back({0.25f, 0.75f});
            }
        }
        ASSERT_NE(scene.Add(melted), 0);
    }

    const vornhost::SceneAccess scene{vornhost::LinkedSceneExports()};
    vornhost::ObjFileRecords records;
};

// Two named objects without texture coordinates, a material library beside
// the file and materials, the first of them explicitly "Default".
const char kTwoBoxes[] =
    "mtllib boxes.mtl\n"
    "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
    "o lid\nusemtl Default\nf 1 2 3 4\n"
    "o wedge\ng side\nusemtl wood\nf 1 2 5\nf 2 3 5\n";

TEST_F(SceneObjFilesTest, OpenedFileIsSelectedUnderItsNameAndExportsToTheSameBytes) {
    const vornhost::OpenedObj opened = vornhost::OpenObjFile(scene, records, Write("pyramid.obj", kPyramid));
    EXPECT_EQ(scene.Selection(), opened.object);
    EXPECT_EQ(opened.mesh.faces.size(), 4u);
    const auto entries = scene.List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "pyramid");
    EXPECT_EQ(entries[0].materials, 3) << "the default, stone and moss";

    const std::string out = PathOf("exported.obj");
    vornhost::ExportSelectionAsObj(scene, records, out);
    EXPECT_EQ(Read(out), kPyramid);
}

TEST_F(SceneObjFilesTest, FileWithoutTextureCoordinatesExportsAsTheCommandWritesIt) {
    vornhost::OpenObjFile(scene, records, Write("boxes.obj", kTwoBoxes));
    const std::string asOpened = PathOf("copy/boxes.obj");
    std::filesystem::create_directories(PathOf("copy"));
    vornhost::ExportSelectionAsObj(scene, records, asOpened);
    EXPECT_EQ(Read(asOpened),
              "mtllib ../boxes.mtl\n"
              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
              "o lid\nusemtl Default\nf 1 2 3 4\n"
              "o wedge\ng side\nusemtl wood\nf 1 2 5\nf 2 3 5\n");

    // The melted object is no file's: it keeps what the file opened last
    // carried, its names at the first quad of each source face's run.
    MeltSelection();
    const std::string melted = PathOf("boxes-melted.obj");
    vornhost::ExportSelectionAsObj(scene, records, melted);
    const std::string text = Read(melted);
    EXPECT_EQ(text.find("vt "), std::string::npos) << text;
    EXPECT_EQ(StatementsBesideTheMesh(text),
              "mtllib boxes.mtl\n"
              "o lid\nusemtl Default\nf\nf\nf\nf\n"
              "o wedge\ng side\nusemtl wood\nf\nf\nf\nf\nf\nf\n");
}

TEST_F(SceneObjFilesTest, NamesAreDroppedWhenTheFacesAreNotInRuns) {
    vornhost::OpenObjFile(scene, records, Write("boxes.obj", kTwoBoxes));
    MeltSelection();
    MeltSelection();
    const std::string out = PathOf("twice.obj");
    vornhost::ExportSelectionAsObj(scene, records, out);
    const std::string text = Read(out);
    EXPECT_EQ(text.find("\no "), std::string::npos) << text;
    EXPECT_EQ(text.find("\ng "), std::string::npos) << text;
}

TEST_F(SceneObjFilesTest, EachObjectKeepsItsOwnFilesRecord) {
    const vornhost::OpenedObj boxes = vornhost::OpenObjFile(scene, records, Write("boxes.obj", kTwoBoxes));
    vornhost::OpenObjFile(scene, records, Write("pyramid.obj", kPyramid));
    ASSERT_TRUE(vornhost::CurrentHost().Select(boxes.object));
    const std::string out = PathOf("boxes-again.obj");
    vornhost::ExportSelectionAsObj(scene, records, out);
    EXPECT_EQ(Read(out), kTwoBoxes) << "the pyramid's texture coordinates are not the boxes'";
}

TEST_F(SceneObjFilesTest, EachFailureNamesItsReason) {
    const std::string broken = Write("broken.obj", "v 1 2 3\nv 1 2\n");
    EXPECT_EQ(FailureOf([&] { vornhost::OpenObjFile(scene, records, PathOf("absent.obj")); }), Reason::CannotRead);
    EXPECT_EQ(FailureOf([&] { vornhost::OpenObjFile(scene, records, broken); }), Reason::NotObj);
    EXPECT_TRUE(scene.List().empty()) << "nothing of a bad file enters the scene";
    EXPECT_EQ(FailureOf([&] { vornhost::ExportSelectionAsObj(scene, records, PathOf("none.obj")); }),
              Reason::NoPolyhedron);
}

TEST_F(SceneObjFilesTest, ReaderErrorKeepsItsFileAndLine) {
    const std::string broken = Write("broken.obj", "v 1 2 3\nv 1 2\n");
    try {
        vornhost::OpenObjFile(scene, records, broken);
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
    EXPECT_EQ(FailureOf([&] { vornhost::ExportSelectionAsObj(scene, records, out); }), Reason::NoObjForm);
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
