// Objects, the scene and its selection as the extension drives them.
#include <cstring>

#include "host/scene/ObjectKinds.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

using vornhost::ObjectKind;
using SceneTest = HostTest;

TEST_F(SceneTest, TypeCodesTellPolyhedraByTheirLowByte) {
    tsxHandle polyh = 0;
    ASSERT_EQ(tsxPolyhCreate(&polyh), 1);
    EXPECT_EQ(tsxSobjGetType(polyh), tsxTypePolyhedron);

    // The full code is kept as given, and just its low byte matches the plain polyhedron's. Code
    // that compares the whole value would miss this variant.
    const tsxHandle variant = host().CreateObject(vornhost::kTypePolyhedronVariant);
    EXPECT_EQ(tsxSobjGetType(variant), vornhost::kTypePolyhedronVariant);
    EXPECT_EQ(tsxSobjGetType(variant) & 0xFF, tsxTypePolyhedron);
    EXPECT_NE(host().FindPolyhedron(variant), nullptr) << "the variant is stored as a polyhedron";

    // The other kinds have real handles and report their codes, yet polyhedron calls on them must
    // fail softly, with a null array or a 0 result.
    for (const int code : {vornhost::kTypeCamera, vornhost::kTypeLight, vornhost::kTypeGroup}) {
        SCOPED_TRACE(code);
        const tsxHandle other = host().CreateObject(code);
        EXPECT_EQ(tsxSobjGetType(other), code);
        EXPECT_NE(code & 0xFF, tsxTypePolyhedron);
        EXPECT_EQ(tsxPolyhGetVxArray(other), nullptr);
        EXPECT_EQ(tsxPolyhSetVxs(other, 0, nullptr), 0) << "not a polyhedron";
    }
    // The handle 0 stands for no object, so it serves as the failure result here and as the empty
    // selection elsewhere.
    EXPECT_EQ(host().CreateObject(7), 0u) << "a code this host does not model";

    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    EXPECT_EQ(tsxSobjGetType(material), 0) << "materials are not scene objects";
    EXPECT_EQ(tsxSobjGetType(0), 0);
}

TEST_F(SceneTest, AddingEntersTheSceneAndSelects) {
    // Handing over a polyhedron only creates it. Entering the scene and becoming the selection are
    // separate steps, the second governed by the last argument of tsxSceneAddObject.
    const tsxHandle first = HandOverPolyhedron(CubeVertices(), CubeFaces());
    const tsxHandle second = HandOverPolyhedron(CubeVertices(), CubeFaces());
    EXPECT_EQ(tsxGetCurrentSelection(), 0u);
    EXPECT_TRUE(host().ListObjects().empty()) << "created objects are outside the scene";

    ASSERT_EQ(tsxSceneAddObject(first, 1), 1);
    EXPECT_EQ(tsxGetCurrentSelection(), first);
    ASSERT_EQ(tsxSceneAddObject(second, 0), 1);
    EXPECT_EQ(tsxGetCurrentSelection(), first) << "added without selecting";
    // The object is already a member, so this call changes nothing but the selection.
    ASSERT_EQ(tsxSceneAddObject(second, 1), 1);
    EXPECT_EQ(tsxGetCurrentSelection(), second);

    const auto objects = host().ListObjects();
    ASSERT_EQ(objects.size(), 2u) << "adding a member again does not duplicate it";
    EXPECT_EQ(objects[0].handle, first);
    EXPECT_EQ(objects[1].handle, second);
    EXPECT_TRUE(objects[1].selected);
    // An unknown handle is refused even with the select flag set, and the earlier selection
    // survives the failure.
    EXPECT_EQ(tsxSceneAddObject(12345678, 1), 0);
    EXPECT_EQ(tsxGetCurrentSelection(), second);
}

TEST_F(SceneTest, SelectingAcceptsOnlySceneMembers) {
    const tsxHandle member = host().CreateObject(vornhost::kTypeLight);
    const tsxHandle outsider = host().CreateObject(vornhost::kTypeLight);
    tsxSceneAddObject(member, 0);
    EXPECT_TRUE(host().Select(member));
    EXPECT_FALSE(host().Select(outsider));
    EXPECT_EQ(tsxGetCurrentSelection(), member);
    // Zero is accepted although it is no member: it clears the selection.
    EXPECT_TRUE(host().Select(0));
    EXPECT_EQ(tsxGetCurrentSelection(), 0u);
}

TEST_F(SceneTest, CopyIsDeepAndOutsideTheScene) {
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxSceneAddObject(source, 1);
    // Three rows of four: a scale of 2 on the diagonal and the offsets 5, 6 and 7 at the row ends.
    // No offset repeats, so a copy with swapped elements would not compare equal.
    VertexTransform transform{{2, 0, 0, 5, 0, 2, 0, 6, 0, 0, 2, 7}};
    tsxPolyhSetVxTxmx(source, &transform);
    AxesPosition axes{1.5f, -2.5f, 3.5f};
    tsxMNodeSetAxesPosition(source, &axes);
    // Has to run before the copy, so that the corners hold neighbours to carry over. Corner 0 of
    // face 0 then names face 4, which is looked up in the copy below.
    tsxPolyhComputeFaceAdjacency(source);

    tsxHandle copy = 0;
    ASSERT_EQ(tsxGNodeCopy(source, &copy), 1);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, source);
    EXPECT_EQ(tsxGetCurrentSelection(), source);
    EXPECT_EQ(host().ListObjects().size(), 1u);
    EXPECT_EQ(tsxSobjGetType(copy), tsxTypePolyhedron);

    // Same content, in the same order...
    ASSERT_EQ(tsxPolyhGetNbrVxs(copy), 8);
    ASSERT_EQ(tsxPolyhGetNbrFaces(copy), 6);
    // One texture coordinate per corner: 6 faces of 4 corners.
    ASSERT_EQ(tsxPolyhGetNbrUV(copy), 24);
    EXPECT_EQ(0, std::memcmp(tsxPolyhGetVxArray(copy), tsxPolyhGetVxArray(source), 8 * sizeof(Vec3f)));
    EXPECT_EQ(0, std::memcmp(tsxPolyhGetUVArray(copy), tsxPolyhGetUVArray(source), 24 * sizeof(UV2f)));
    EXPECT_EQ(StoredFaces(copy), StoredFaces(source));
    EXPECT_EQ(tsxPolyhGetFaceptrArray(copy)[0]->corners[0].adjacentFace, 4) << "adjacency is copied as stored";
    // Zeroed first, so a getter that wrote nothing would fail the comparison.
    VertexTransform copiedTransform{};
    tsxPolyhGetVxTxmx(copy, &copiedTransform);
    EXPECT_EQ(0, std::memcmp(&copiedTransform, &transform, sizeof transform));
    AxesPosition copiedAxes{};
    tsxGNodeGetAxesPosition(copy, &copiedAxes);
    EXPECT_EQ(0, std::memcmp(&copiedAxes, &axes, sizeof axes));

    // ...in memory of its own.
    EXPECT_NE(tsxPolyhGetVxArray(copy), tsxPolyhGetVxArray(source));
    // Ownership is checked at each level: the vertex array, the face records and the corner arrays
    // they point to. A copy sharing only the corner arrays would still pass the first two.
    EXPECT_NE(tsxPolyhGetFaceptrArray(copy)[2], tsxPolyhGetFaceptrArray(source)[2]);
    EXPECT_NE(tsxPolyhGetFaceptrArray(copy)[2]->corners, tsxPolyhGetFaceptrArray(source)[2]->corners);
    // Writes through the copy and reads the source again: vertex 3 must keep x = 1 and corner 2 of
    // face 1 must keep vertex 7.
    tsxPolyhGetVxArray(copy)[3].x = 42.0f;
    tsxPolyhGetFaceptrArray(copy)[1]->corners[2].vertexIndex = 0;
    EXPECT_EQ(tsxPolyhGetVxArray(source)[3].x, 1.0f);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(source)[1]->corners[2].vertexIndex, 7);

    // Starts at 99 to show that a failed copy writes 0 to the output handle instead of leaving it
    // alone.
    tsxHandle none = 99;
    EXPECT_EQ(tsxGNodeCopy(424242, &none), 0);
    EXPECT_EQ(none, 0u);
}

TEST_F(SceneTest, DeleteDestroysAndLeavesNoSelection) {
    const tsxHandle input = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxSceneAddObject(input, 1);
    tsxHandle copy = 0;
    tsxGNodeCopy(input, &copy);

    // A smoothing pass: the copy replaces its input as the selection.
    tsxSceneAddObject(copy, 1);
    // The copy was selected first, so deleting the input must leave the selection alone. Below,
    // deleting the selected object itself leaves nothing selected, and no other member takes its
    // place.
    tsxSobjDelete(input);
    EXPECT_EQ(tsxGetCurrentSelection(), copy);
    EXPECT_EQ(tsxSobjGetType(input), 0) << "a deleted handle names nothing";
    // Calls on a stale handle answer as for no object, with zero counts and null arrays.
    EXPECT_EQ(tsxPolyhGetNbrVxs(input), 0);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(input), nullptr);
    ASSERT_EQ(host().ListObjects().size(), 1u);
    EXPECT_EQ(host().ListObjects()[0].handle, copy);

    tsxSobjDelete(copy);
    EXPECT_EQ(tsxGetCurrentSelection(), 0u);
    EXPECT_TRUE(host().ListObjects().empty());

    tsxHandle fresh = 0;
    tsxPolyhCreate(&fresh);
    // Two handles have been freed by now and neither may come back, or a caller still holding an
    // old one would reach the new object.
    EXPECT_NE(fresh, input);
    EXPECT_NE(fresh, copy);
}

TEST_F(SceneTest, HandlesAreNotReusedAfterReset) {
    const tsxHandle before = host().CreateObject(tsxTypePolyhedron);
    host().Reset();
    EXPECT_EQ(tsxSobjGetType(before), 0);
    // Greater, not merely different: Reset discards the objects but the numbering goes on, so
    // handles from before stay dead.
    EXPECT_GT(host().CreateObject(tsxTypePolyhedron), before);
}

TEST_F(SceneTest, DrawIsCountedAndRunsTheHook) {
    int repaints = 0;
    // Drawn before a hook is set, so it is counted without a repaint. That is why the count
    // reaches 3 and the hook 2.
    tsxSceneDraw();
    host().SetDrawHook([&repaints] { ++repaints; });
    tsxSceneDraw();
    tsxSceneDraw();
    EXPECT_EQ(host().drawCount(), 3);
    EXPECT_EQ(repaints, 2);
    host().Reset();
    tsxSceneDraw();
    // Reset also restarts the count, so this draw is number 1 and not 4.
    EXPECT_EQ(host().drawCount(), 1);
    EXPECT_EQ(repaints, 2) << "reset removes the hook";
}

TEST_F(SceneTest, VersionAndMainWindowAreSettable) {
    short version = 0;
    // Starts at a value other than 0, so the expected revision 0 proves that it was written.
    short revision = -5;
    tsxGetTsVersionNbrs(&version, &revision);
    EXPECT_EQ(version, 320);
    EXPECT_EQ(revision, 0);
    EXPECT_EQ(tsxGetMainViewHwnd(), nullptr);

    // Only its address is used, as a window handle that can be recognised when it comes back.
    int window = 0;
    host().SetVersion(315, 7);
    host().SetMainWindow(&window);
    tsxGetTsVersionNbrs(&version, &revision);
    EXPECT_EQ(version, 315);
    EXPECT_EQ(revision, 7);
    EXPECT_EQ(tsxGetMainViewHwnd(), &window);
}

TEST_F(SceneTest, ClearEmptiesGeometryAndKeepsTheTransform) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), CubeFaces());
    // Gives the polyhedron materials first, so that finding none after the clear means something.
    tsxPolyhInitializeMaterials(polyh);
    VertexTransform transform{{3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0}};
    tsxPolyhSetVxTxmx(polyh, &transform);
    tsxPolyhClear(polyh);
    EXPECT_EQ(tsxPolyhGetNbrVxs(polyh), 0);
    EXPECT_EQ(tsxPolyhGetNbrUV(polyh), 0);
    EXPECT_EQ(tsxPolyhGetNbrFaces(polyh), 0);
    // Empty arrays are reported as null, not as pointers to zero elements, so callers have to go
    // by the counts before reading.
    EXPECT_EQ(tsxPolyhGetVxArray(polyh), nullptr);
    EXPECT_EQ(tsxPolyhGetUVArray(polyh), nullptr);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(polyh), nullptr);
    EXPECT_TRUE(host().FindPolyhedron(polyh)->materials().empty());
    // Filled with zeros, unlike the scale of 3 set above, so a transform that was lost or never
    // read back would show.
    VertexTransform kept{};
    tsxPolyhGetVxTxmx(polyh, &kept);
    EXPECT_EQ(0, std::memcmp(&kept, &transform, sizeof kept));
}

TEST_F(SceneTest, NewPolyhedronHasIdentityTransformAndNoGeometry) {
    tsxHandle polyh = 0;
    tsxPolyhCreate(&polyh);
    VertexTransform transform{};
    tsxPolyhGetVxTxmx(polyh, &transform);
    // The ones at elements 0, 5 and 10 are the diagonal of the three rows of four, and the offsets
    // at 3, 7 and 11 are zero. Vertices of a new polyhedron thus stay where they are put until a
    // transform is set.
    const VertexTransform identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
    EXPECT_EQ(0, std::memcmp(&transform, &identity, sizeof transform));
    EXPECT_EQ(tsxPolyhGetNbrVxs(polyh), 0);
    EXPECT_EQ(tsxPolyhGetUVArray(polyh), nullptr);
}

}  // namespace
}  // namespace hosttest
