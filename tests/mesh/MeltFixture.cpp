/*
 * Gives each test a freshly reset host with its API bound at level 320 and cleans up after it.
 * TearDown takes the recording wrappers out first, so that no later call appends to hostCalls once
 * the fixture is gone.
 */
#include "tests/mesh/MeltFixture.h"

#include "host/inprocess/InProcessHost.h"
#include "tests/mesh/HostCallRecorder.h"

void MeltTest::SetUp() {
    host().Reset();
    ASSERT_EQ(vornsh::BindInProcessHostApi(), 320);
}

void MeltTest::TearDown() {
    StopRecordingHostCalls();
    host().Reset();
}

tsxHandle MeltTest::AddSelected(const vornhost::MeshData& mesh, int typeCode) {
    const tsxHandle object = host().CreatePolyhedron(mesh, typeCode);
    host().AddToScene(object, true);
    return object;
}

tsxHandle MeltTest::AddExtensionCopy(const vornhost::MeshData& mesh) {
    const tsxHandle copy = AddSelected(mesh);
    core.RegisterAddedObject(copy);
    return copy;
}

vornhost::MeshData MeltTest::Read(tsxHandle object) const {
    const std::optional<vornhost::MeshData> mesh = vornhost::CurrentHost().ReadPolyhedron(object);
    EXPECT_TRUE(mesh.has_value()) << "no polyhedron " << object;
    // A missing polyhedron is reported above, and the test goes on with an empty mesh.
    return mesh.value_or(vornhost::MeshData{});
}

void MeltTest::RecordCalls() { RecordHostCalls(hostCalls); }
