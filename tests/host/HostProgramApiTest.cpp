// What host programs use: meshes in and out as plain values, the scene listing,
// and the C controls that tsxapi.dll exports for them.
#include <cstring>
#include <stdexcept>
#include <string>

#include "host/exports/HostControl.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

using vornhost::MeshData;
using vornhost::ObjectKind;

// Small mesh in which mix-ups show: the first face uses material 1 and the second material 0, the
// transform has 2, 3 and 4 in its fourth places, and 0.5 is the one fractional coordinate.
MeshData SampleMesh() {
    MeshData mesh;
    mesh.name = "sample";
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}};
    // Corners are {vertex, uv} pairs. In {3, 1} the two differ, and 3 would be out of range for
    // the three uvs, so swapped indices can't pass unnoticed. The third face has no corners and
    // must survive as an empty entry.
    mesh.faces = {{{{0, 0}, {1, 1}, {2, 2}}, 1}, {{{0, 0}, {2, 2}, {3, 1}}, 0}, {{}, 0}};
    mesh.materials = {{"stone", {10, 20, 30, 255}}, {"moss", {40, 50, 60, 255}}};
    mesh.transform = VertexTransform{{1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 4}};
    mesh.axes = {7, 8, 9};
    return mesh;
}

// The size assertions come before each memcmp because they return from this helper on a mismatch,
// which keeps the comparison from reading past a shorter array. They don't end the calling test.
// Coordinates are compared by bytes, so even 0 and -0 count as different.
void ExpectSameMesh(const MeshData& actual, const MeshData& expected) {
    EXPECT_EQ(actual.name, expected.name);
    ASSERT_EQ(actual.positions.size(), expected.positions.size());
    EXPECT_EQ(
        0, std::memcmp(actual.positions.data(), expected.positions.data(), expected.positions.size() * sizeof(Vec3f)));
    ASSERT_EQ(actual.uvs.size(), expected.uvs.size());
    EXPECT_EQ(0, std::memcmp(actual.uvs.data(), expected.uvs.data(), expected.uvs.size() * sizeof(UV2f)));
    EXPECT_EQ(actual.faces, expected.faces);
    EXPECT_EQ(actual.materials, expected.materials);
    EXPECT_EQ(0, std::memcmp(&actual.transform, &expected.transform, sizeof(VertexTransform)));
    EXPECT_EQ(0, std::memcmp(&actual.axes, &expected.axes, sizeof(AxesPosition)));
}

using HostProgramApiTest = HostTest;

// Checks the stored records through the exports first, then reads the mesh back, so that an error
// made on the way in and undone on the way out would still show. The variant type is passed
// explicitly because the default gives tsxTypePolyhedron.
TEST_F(HostProgramApiTest, MeshRoundTripsThroughTheHost) {
    const MeshData mesh = SampleMesh();
    const tsxHandle polyh = host().CreatePolyhedron(mesh, vornhost::kTypePolyhedronVariant);
    EXPECT_EQ(tsxSobjGetType(polyh), vornhost::kTypePolyhedronVariant);
    // Has to stop the test on failure, since the next lines index the face array up to entry 2.
    ASSERT_EQ(tsxPolyhGetNbrFaces(polyh), 3);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[0]->cornerCount, 3);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[2]->cornerCount, 0);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh)[1]->corners[2].uvIndex, 1);

    const auto read = host().ReadPolyhedron(polyh);
    ASSERT_TRUE(read.has_value());
    ExpectSameMesh(*read, mesh);
    // An object of another type yields an empty optional, not an empty mesh.
    EXPECT_FALSE(host().ReadPolyhedron(host().CreateObject(vornhost::kTypeLight)).has_value());
}

// The faces keep their uv indices up to 2 although the uv list is now empty. The mesh is accepted
// all the same, with a null array and a count of 0.
TEST_F(HostProgramApiTest, MeshWithoutUVsHasNoUVArray) {
    MeshData mesh = SampleMesh();
    mesh.uvs.clear();
    const tsxHandle polyh = host().CreatePolyhedron(mesh);
    EXPECT_EQ(tsxPolyhGetUVArray(polyh), nullptr);
    EXPECT_EQ(tsxPolyhGetNbrUV(polyh), 0);
}

TEST_F(HostProgramApiTest, MalformedMeshesAreRefused) {
    MeshData tooManyCorners;
    tooManyCorners.faces.resize(1);
    // One more than 32767, the largest corner count that an int16_t cornerCount can hold.
    tooManyCorners.faces[0].corners.resize(32768);
    EXPECT_THROW(host().CreatePolyhedron(tooManyCorners), std::invalid_argument);
    // Here the mesh is well formed and the type alone is the reason for refusal.
    EXPECT_THROW(host().CreatePolyhedron(SampleMesh(), vornhost::kTypeLight), std::invalid_argument);
    EXPECT_TRUE(host().ListObjects().empty());
}

// The listing follows the order of adding. Both objects are added with true, and the later one
// ends up selected, so the light reads as unselected. The light was given no name and is listed as
// "Light".
TEST_F(HostProgramApiTest, ListShowsMembersWithKindsAndCounts) {
    const tsxHandle light = host().CreateObject(vornhost::kTypeLight);
    const tsxHandle polyh = host().CreatePolyhedron(SampleMesh());
    host().CreateObject(vornhost::kTypeCamera);  // stays outside
    host().AddToScene(light, true);
    host().AddToScene(polyh, true);

    const auto objects = host().ListObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].kind, ObjectKind::Light);
    EXPECT_EQ(objects[0].name, "Light");
    EXPECT_FALSE(objects[0].selected);
    EXPECT_EQ(objects[0].faceCount, 0);
    EXPECT_EQ(objects[1].handle, polyh);
    EXPECT_EQ(objects[1].kind, ObjectKind::Polyhedron);
    EXPECT_EQ(objects[1].typeCode, tsxTypePolyhedron);
    EXPECT_EQ(objects[1].name, "sample");
    EXPECT_TRUE(objects[1].selected);
    EXPECT_EQ(objects[1].vertexCount, 4);
    EXPECT_EQ(objects[1].uvCount, 3);
    EXPECT_EQ(objects[1].faceCount, 3);
    EXPECT_EQ(objects[1].materialCount, 2);
}

TEST_F(HostProgramApiTest, ControlsCreateAndInspect) {
    const Vec3f vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int32_t cornerCounts[] = {3, 0, 3};
    // One flat list shared by all faces and cut up by cornerCounts: 3, 0, 3 gives {0, 1, 2},
    // nothing, then {0, 2, 3}.
    const int32_t cornerVertices[] = {0, 1, 2, 0, 2, 3};
    const uint16_t faceMaterials[] = {0, 0, 1};
    vornhostMaterial materials[2] = {{"plain", {1, 2, 3, 4}}, {"", {5, 6, 7, 8}}};
    std::memset(materials[1].name, 'x', sizeof materials[1].name);  // unterminated: cut at 64
    const vornhostMesh mesh{vornhostTypePolyhedron, "flat",         4,       vertices,      0, nullptr,  3,
                            cornerCounts,           cornerVertices, nullptr, faceMaterials, 2, materials};

    const tsxHandle polyh = vornhostCreatePolyhedron(&mesh);
    ASSERT_NE(polyh, 0u);
    const auto read = host().ReadPolyhedron(polyh);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, "flat");
    // The mesh passed no corner uv indices, so each corner reads back with uv index 0.
    EXPECT_EQ(read->faces,
              (std::vector<vornhost::MeshFace>{{{{0, 0}, {1, 0}, {2, 0}}, 0}, {{}, 0}, {{{0, 0}, {2, 0}, {3, 0}}, 1}}));
    EXPECT_TRUE(read->uvs.empty());

    EXPECT_EQ(vornhostMaterialCount(polyh), 2);
    vornhostMaterial material{};
    ASSERT_EQ(vornhostGetMaterial(polyh, 1, &material), 1);
    // The 64 bytes of 'x' come back as 63 characters, the last place being taken by the
    // terminator.
    EXPECT_EQ(std::string(material.name), std::string(63, 'x'));
    EXPECT_EQ(material.color.blue, 7);
    // Index 2 is one past the last material and gives 0.
    EXPECT_EQ(vornhostGetMaterial(polyh, 2, &material), 0);

    // Each copy spoils a single field of the mesh accepted above, so a refusal can only come from
    // that field. The C control answers with handle 0 where host().CreatePolyhedron throws.
    vornhostMesh negative = mesh;
    negative.faceCount = -1;
    vornhostMesh notPolyhedron = mesh;
    notPolyhedron.typeCode = vornhostTypeGroup;
    vornhostMesh missingVertices = mesh;
    missingVertices.vertices = nullptr;
    for (const vornhostMesh* bad : {&negative, &notPolyhedron, &missingVertices}) {
        EXPECT_EQ(vornhostCreatePolyhedron(bad), 0u);
    }
    EXPECT_EQ(vornhostCreatePolyhedron(nullptr), 0u);
}

TEST_F(HostProgramApiTest, ControlsDriveTheScene) {
    const tsxHandle light = vornhostCreateObject(vornhostTypeLight);
    const tsxHandle polyh = vornhostCreateObject(vornhostTypePolyhedronVariant);
    // Type code 0 creates nothing and returns the zero handle, so the scene below holds just two
    // objects.
    EXPECT_EQ(vornhostCreateObject(0), 0u);
    tsxSceneAddObject(light, 1);
    tsxSceneAddObject(polyh, 0);
    EXPECT_EQ(vornhostObjectCount(), 2);
    EXPECT_EQ(vornhostObjectAt(0), light);
    EXPECT_EQ(vornhostObjectAt(1), polyh);
    EXPECT_EQ(vornhostObjectAt(2), 0u);
    // The polyhedron was added with 0, so the selection checked next has to come from this call.
    EXPECT_EQ(vornhostSelect(polyh), 1);
    EXPECT_EQ(tsxGetCurrentSelection(), polyh);

    int repaints = 0;
    // The lambda captures nothing, as a plain function pointer requires, and reaches the counter
    // through the context pointer.
    vornhostSetRedrawCallback([](void* context) { ++*static_cast<int*>(context); }, &repaints);
    tsxSceneDraw();
    // Clearing the callback also drops the pointer to the local counter. The second draw still
    // counts as a redraw, hence 1 repaint but 2 redraws.
    vornhostSetRedrawCallback(nullptr, nullptr);
    tsxSceneDraw();
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(vornhostRedrawCount(), 2);

    // The negative number shows that the sign survives the trip through the short outputs.
    vornhostSetVersion(-1, 3);
    short version = 0;
    short revision = 0;
    tsxGetTsVersionNbrs(&version, &revision);
    EXPECT_EQ(version, -1);
    EXPECT_EQ(revision, 3);

    // Reset has to undo each thing set up above: the scene, the redraw count and the version,
    // which returns to 320.
    vornhostReset();
    EXPECT_EQ(vornhostObjectCount(), 0);
    EXPECT_EQ(vornhostRedrawCount(), 0);
    tsxGetTsVersionNbrs(&version, &revision);
    EXPECT_EQ(version, 320);
}

}  // namespace
}  // namespace hosttest
