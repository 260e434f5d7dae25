// The host programs' scene access against the in-process host: what goes in
// through the exports comes back out the same.
#include "host/sceneaccess/SceneAccess.h"

#include <gtest/gtest.h>

#include "host/scene/Host.h"
#include "host/sceneaccess/LinkedSceneExports.h"

namespace {

// The in-process host is one object shared by the whole process, so it is reset on both sides of a
// test. Resetting beforehand lets List() be checked for exactly one entry, whatever ran earlier.
class SceneAccessTest : public testing::Test {
protected:
    void SetUp() override { vornhost::CurrentHost().Reset(); }
    void TearDown() override { vornhost::CurrentHost().Reset(); }

    // Runs over the exports linked into this program, which act on the same host that
    // CurrentHost() returns. That is why the second test can create an object directly on the host
    // and find it through here.
    const vornhost::SceneAccess scene{vornhost::LinkedSceneExports()};
};

vornhost::MeshData TwoTriangles() {
    vornhost::MeshData mesh;
    mesh.name = "pair";
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    // A corner is a position index, then a texture coordinate index. Both faces use the edge
    // between vertices 1 and 2, and vertex 3 reuses coordinate 0, so four positions need three
    // coordinates and a mix-up of the two indices shows.
    mesh.faces = {{{{0, 0}, {1, 1}, {2, 2}}, 0}, {{{1, 1}, {3, 0}, {2, 2}}, 1}};
    mesh.materials = {{"Body", {10, 20, 30, 255}}, {"Trim", {40, 50, 60, 255}}};
    mesh.transform.m[3] = 5;
    mesh.axes = {1, 2, 3};
    return mesh;
}

TEST_F(SceneAccessTest, AMeshAddedComesBackTheSameAndSelected) {
    const vornhost::MeshData mesh = TwoTriangles();
    const tsxHandle object = scene.Add(mesh);
    ASSERT_NE(object, 0);
    vornhost::MeshData read;
    ASSERT_TRUE(scene.Read(object, read));
    EXPECT_EQ(read.name, mesh.name);
    EXPECT_EQ(read.faces, mesh.faces);
    EXPECT_EQ(read.materials, mesh.materials);
    EXPECT_EQ(read.positions.size(), mesh.positions.size());
    EXPECT_EQ(read.positions[3].x, 1.0f);
    EXPECT_EQ(read.uvs.size(), 3u);
    EXPECT_EQ(read.transform.m[3], 5.0f);
    EXPECT_EQ(read.axes.z, 3.0f);

    const auto entries = scene.List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].handle, object);
    EXPECT_TRUE(entries[0].selected);
    EXPECT_EQ(entries[0].kind, vornhost::ObjectKind::Polyhedron);
    EXPECT_EQ(entries[0].typeCode, tsxTypePolyhedron);
    // In order 4 vertices, 2 faces, 3 texture coordinates and 2 materials.
    EXPECT_EQ((std::vector<int>{entries[0].vertices, entries[0].faces, entries[0].uvs, entries[0].materials}),
              (std::vector<int>{4, 2, 3, 2}));
}

TEST_F(SceneAccessTest, OtherObjectsAreListedWithoutCountsAndHaveNoMesh) {
    vornhost::Host& host = vornhost::CurrentHost();
    const tsxHandle light = host.CreateObject(vornhost::kTypeLight);
    // False leaves it unselected, the opposite of what Add did above.
    host.AddToScene(light, false);
    const auto entries = scene.List();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, vornhost::ObjectKind::Light);
    EXPECT_FALSE(entries[0].selected);
    EXPECT_EQ(entries[0].faces, 0);
    vornhost::MeshData mesh;
    EXPECT_FALSE(scene.Read(light, mesh));
}

}  // namespace
