// OBJ documents to the host's meshes and back: coordinates keep their bits,
// faces and material numbers stay, and the two default materials are one.
#include "host/objmesh/ObjMesh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "obj/ObjReader.h"
#include "parallel/WorkerPool.h"

namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(ObjMeshTest, MeshToDocumentAndBackKeepsEveryBitAndFace) {
    vornhost::MeshData mesh;
    mesh.positions = {{-0.0f, 1e-45f, 3.4028235e38f}, {0.1f, -2, 0}};
    mesh.uvs = {{-0.0f, 0.5f}};
    mesh.faces = {{{{0, 0}, {1, 0}}, 1}, {{}, 7}};
    mesh.materials = {{"Body", {10, 20, 30, 255}}, {"Trim", {40, 50, 60, 255}}};
    mesh.name = "kept only by the host";
    mesh.transform.m[3] = 5;

    const ObjDocument document = vornhost::ObjFromMesh(mesh, {"a.mtl"});
    EXPECT_EQ(document.materialLibraries, std::vector<std::string>{"a.mtl"});
    EXPECT_EQ(document.materials, (std::vector<std::string>{"Body", "Trim"}));

    const vornhost::MeshData back = vornhost::MeshFromObj(document);
    ASSERT_EQ(back.positions.size(), mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        EXPECT_EQ(Bits(back.positions[i].x), Bits(mesh.positions[i].x)) << i;
        EXPECT_EQ(Bits(back.positions[i].y), Bits(mesh.positions[i].y)) << i;
        EXPECT_EQ(Bits(back.positions[i].z), Bits(mesh.positions[i].z)) << i;
    }
    ASSERT_EQ(back.uvs.size(), 1u);
    EXPECT_EQ(Bits(back.uvs[0].u), Bits(-0.0f));
    EXPECT_EQ(back.faces, mesh.faces);
    // OBJ keeps no colours, name or transform: those of a new mesh come back.
    const vornhost::MeshData fresh;
    ASSERT_EQ(back.materials.size(), 2u);
    EXPECT_EQ(back.materials[1].name, "Trim");
    EXPECT_EQ(back.materials[1].color.red, vornhost::DefaultMaterial().color.red);
    EXPECT_EQ(back.name, fresh.name);
    EXPECT_EQ(back.transform.m[3], fresh.transform.m[3]);
}

TEST(ObjMeshTest, FacesBeforeTheFirstUsemtlTakeTheHostsDefaultMaterial) {
    const ObjDocument document = ParseObj("v 0 0 0\nf 1\nusemtl red\nf 1\n", "two.obj");
    const vornhost::MeshData mesh = vornhost::MeshFromObj(document);
    ASSERT_EQ(mesh.materials.size(), 2u);
    EXPECT_EQ(mesh.materials[0], vornhost::DefaultMaterial());
    // And a host face outside its table is written under the name the reader
    // gives the default material, so that it reads back as the same one.
    EXPECT_EQ(vornhost::DefaultMaterial().name, kObjDefaultMaterial);
}

// On a pool, arrays of different lengths are each copied whole, every face
// with its corners and material in its place.
TEST(ObjMeshTest, DocumentOnAPoolHoldsTheWholeMesh) {
    vornhost::MeshData mesh;
    for (int v = 0; v < 30000; ++v) mesh.positions.push_back({v * 0.5f, -v * 0.25f, static_cast<float>(v % 7)});
    for (int t = 0; t < 70001; ++t) mesh.uvs.push_back({t * 0.125f, static_cast<float>(t % 3)});
    for (int f = 0; f < 50003; ++f) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        face.material = static_cast<std::uint16_t>(f % 5);
        for (int c = 0; c < f % 6; ++c) face.corners.push_back({(f + c) % 30000, (f * 3 + c) % 70001});
    }
    for (const int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        WorkerPool workers(threads);
        const vornhost::MeshData back = vornhost::MeshFromObj(vornhost::ObjFromMesh(mesh, {}, &workers));
        ASSERT_EQ(back.positions.size(), mesh.positions.size());
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            ASSERT_EQ(Bits(back.positions[i].x), Bits(mesh.positions[i].x)) << i;
            ASSERT_EQ(Bits(back.positions[i].y), Bits(mesh.positions[i].y)) << i;
            ASSERT_EQ(Bits(back.positions[i].z), Bits(mesh.positions[i].z)) << i;
        }
        ASSERT_EQ(back.uvs.size(), mesh.uvs.size());
        for (std::size_t i = 0; i < mesh.uvs.size(); ++i) {
            ASSERT_EQ(Bits(back.uvs[i].u), Bits(mesh.uvs[i].u)) << i;
            ASSERT_EQ(Bits(back.uvs[i].v), Bits(mesh.uvs[i].v)) << i;
        }
        EXPECT_TRUE(back.faces == mesh.faces);
    }
}

}  // namespace
