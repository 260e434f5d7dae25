// A broken source ends the run with an error that names the face, after its
// phase and the run have ended and with nothing added to the scene.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "bridge/Exception.h"
#include "mesh/MeshErrors.h"
#include "tests/mesh/HostCallRecorder.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

// One way to break the source and the error it must cause. A case sets either breakMesh, which
// edits the mesh before the host makes a polyhedron of it, or breakRecords, for damage done
// directly to the host's records; the other stays null and is skipped.
struct BrokenCase {
    const char* name;
    std::function<void(MeshData&)> breakMesh;
    // Breaks the host's face array after the polyhedron is made; returns
    // what puts it right again before the host frees it.
    std::function<std::function<void()>(FaceRecord** faces)> breakRecords;
    // Compared with the class name the caught exception reports, so a different error with a
    // fitting message still fails.
    const char* type;
    std::vector<std::string> phrases;
};

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// clang-format off
const BrokenCase kBrokenCases[] = {
    {"VertexBeyondTheArray", [](MeshData& m) { m.faces[1].corners[2].vertex = 9; }, nullptr, "ERangeError",
     {"Face 1, corner 2: vertex index 9", "6 vertices"}},
    {"NegativeVertex", [](MeshData& m) { m.faces[1].corners[0].vertex = -1; }, nullptr, "ERangeError",
     {"Face 1, corner 0: vertex index -1"}},
    {"TextureCoordinateBeyondTheArray", [](MeshData& m) { m.faces[1].corners[1].uv = 6; }, nullptr,
     "ERangeError", {"Face 1, corner 1: texture-coordinate index 6", "6 texture coordinates"}},
    {"MissingCornerArray", nullptr,
     [](FaceRecord** faces) -> std::function<void()> {
         // The host's own pointer is kept in the returned function, so the array can be put back
         // and freed as usual.
         CornerRecord* corners = faces[1]->corners;
         faces[1]->corners = nullptr;
         return [faces, corners] { faces[1]->corners = corners; };
     },
     "ERangeError", {"Face 1 has 3 corners but no corner array"}},
    {"MissingFaceRecord", nullptr,
     [](FaceRecord** faces) -> std::function<void()> {
         FaceRecord* face = faces[1];
         faces[1] = nullptr;
         return [faces, face] { faces[1] = face; };
     },
     "ERangeError", {"Face 1 has no face record"}},
    {"InfiniteCoordinate", [](MeshData& m) { m.positions[4].x = kInfinity; }, nullptr, "EConvertError",
     {"Face 1, corner 1: vertex 4 has the x coordinate INF"}},
    {"NaNTextureCoordinate", [](MeshData& m) { m.uvs[3].v = std::numeric_limits<float>::quiet_NaN(); }, nullptr,
     "EConvertError", {"Face 1, corner 0: texture coordinate 3 has the v coordinate NAN"}},
    // The centroid, offered by quad 0, is the first point whose key overflows.
    {"KeyOutOfRange", [](MeshData& m) { m.positions[5].x = 1e33f; }, nullptr, "EOverflow",
     {"Face 1, corner 0: the vertex key of the centroid", "out of range"}},
    // The points of face 1 (corners 3, 4, 5) are offered as its quads first
    // meet them: corner 3, the midpoint 3-4, the centroid, the midpoint 5-3,
    // corner 4. The first whose key overflows names the error.
    {"NextMidpointKeyOutOfRange", [](MeshData& m) { m.positions[4].x = 1e33f; }, nullptr, "EOverflow",
     {"Face 1, corner 0: the vertex key of the midpoint of the next edge", "out of range"}},
    {"PreviousMidpointKeyOutOfRange", [](MeshData& m) { m.positions[5].x = 4e32f; }, nullptr, "EOverflow",
     {"Face 1, corner 0: the vertex key of the midpoint of the previous edge", "out of range"}},
    {"LaterCornerKeyOutOfRange",
     [](MeshData& m) {
         // With the other x values negligible, the midpoint 3-4 lies at 0.25e32, the centroid near
         // 0.17e32 and the midpoint 5-3 at -0.75e32. Corner 3 itself, at -1.5e32, still fits, so
         // corner 4 at 2e32 is the first point whose key overflows.
         m.positions[3].x = -1.5e32f;
         m.positions[4].x = 2e32f;
     },
     nullptr, "EOverflow", {"Face 1, corner 1: the vertex key of the corner", "out of range"}},
    {"CentroidSumOverflows",
     [](MeshData& m) {
         // Each coordinate is a finite float, but the running sum reaches 6e38 at the second
         // corner, beyond the float maximum of about 3.4e38, and becomes infinite.
         for (int v = 3; v < 6; ++v) m.positions[v].x = 3e38f;
     },
     nullptr, "EConvertError", {"Face 1: the x coordinate of the centroid is INF"}},
};
// clang-format on

class BrokenSourceTest : public MeltTest, public testing::WithParamInterface<BrokenCase> {
protected:
    // The repair must run before the base class resets the host, which frees the polyhedron and
    // needs its records whole. Cases that only edit the mesh leave repair_ empty.
    void TearDown() override {
        if (repair_) repair_();
        MeltTest::TearDown();
    }
    // Face 0 uses vertices 0 to 2 and stays intact, while the damage concerns face 1 with vertices
    // 3 to 5, so an error that just names the first face is caught.
    tsxHandle AddBroken() {
        MeshData mesh = meshes::Triangles(2);
        if (GetParam().breakMesh) GetParam().breakMesh(mesh);
        const tsxHandle source = AddSelected(mesh);
        if (GetParam().breakRecords) repair_ = GetParam().breakRecords(host().FindPolyhedron(source)->faces());
        return source;
    }
    // Catches the common base class so that the class name and message can be checked for each
    // kind of error; a run that returns normally is a failure too.
    void ExpectError(const std::function<void()>& run) {
        try {
            run();
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.ClassName(), GetParam().type);
            for (const std::string& phrase : GetParam().phrases) {
                EXPECT_NE(error.Message().find(phrase), std::string::npos) << error.Message();
            }
        }
    }
    // Holds a pointer into the host's face array, so it is valid only until the host is reset.
    std::function<void()> repair_;
};

// Both the phase and the run must be closed although the error leaves through Melt, in that order,
// with the scene, the selection and the cancel flags as they were before.
TEST_P(BrokenSourceTest, DivisionEndsWithTheErrorAndTheWindowAtRest) {
    const tsxHandle source = AddBroken();
    ExpectError([this] { core.Melt(); });

    EXPECT_EQ(Scene(), std::vector<tsxHandle>{source});
    EXPECT_EQ(host().selection(), source);
    EXPECT_EQ(core.LastResult(), 0u);
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Dividing", "end Dividing", "end of run"}));
    EXPECT_EQ(core.FCancelRequested | core.FDivideCancelled, 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, BrokenSourceTest, testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BrokenPassInputTest : public MeltTest {};

// The pass's copy never reaches the scene and is destroyed.
TEST_F(BrokenPassInputTest, PassEndsWithTheErrorAndItsCopyGone) {
    MeshData mesh = meshes::Triangles(2);
    // Two triangles have vertices 0 to 5, so 6 is the first index outside the array.
    mesh.faces[1].corners[2].vertex = 6;
    const tsxHandle copy = AddExtensionCopy(mesh);
    core.subDivide = false;
    // Recording starts after the setup, so the list holds only the calls of the run.
    RecordCalls();
    try {
        core.Melt();
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_NE(error.Message().find("Face 1, corner 2: vertex index 6"), std::string::npos) << error.Message();
    }
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{copy});
    EXPECT_TRUE(CallsNamed(hostCalls, {"tsxSceneAddObject"}).empty());
    const std::vector<std::string> deleted = CallsNamed(hostCalls, {"tsxSobjDelete"});
    ASSERT_EQ(deleted.size(), 1u);
    // The one deletion must be of the pass's own copy. The input is registered as the extension's
    // object and so could be deleted by a pass that succeeds, but here it has to survive.
    EXPECT_NE(deleted[0], "tsxSobjDelete(" + std::to_string(copy) + ")");
    EXPECT_EQ(core.FTarget, 0u);
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Pass 1 of 1", "end Pass 1 of 1", "end of run"}));
}

}  // namespace
