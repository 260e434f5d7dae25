// Memory handed to a polyhedron is its own: freed when replaced, cleared or
// destroyed, never twice. The live-block count shows it on every platform; the
// ASan build also catches leaks and double frees directly.
#include <cstring>

#include "host/scene/HostAllocator.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// Checks memory ownership by counting: each test compares the allocator's live blocks with a
// baseline taken before its body runs. Raw blocks and single faces are freed by the test itself,
// while arrays handed to a polyhedron are left for it to free. A count that is too high means a
// leak, so expected values are worked out per array, face and corner list. Tests also read data
// back after a replacement or deletion, since a count alone can't show that surviving memory is
// still the right one.
class OwnershipTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Read after the base set-up, so that blocks the fixture itself holds don't count towards
        // Held().
        baseline_ = vornhost::LiveBlockCount();
    }
    // Blocks held now beyond those at the start of the test.
    long Held() const { return static_cast<long>(vornhost::LiveBlockCount()) - static_cast<long>(baseline_); }

private:
    size_t baseline_ = 0;
};

TEST_F(OwnershipTest, AllocatorBlocks) {
    auto* zeroed = static_cast<unsigned char*>(tsxCalloc(10, 7));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 70; ++i) ASSERT_EQ(zeroed[i], 0) << i;

    void* empty1 = tsxCalloc(0, 12);
    void* empty2 = tsxMalloc(0);
    EXPECT_NE(empty1, nullptr);
    EXPECT_NE(empty2, nullptr);
    EXPECT_NE(empty1, empty2);

    auto* grown = static_cast<char*>(tsxMalloc(4));
    // Four bytes take in the terminating zero, which the string comparison after the move relies
    // on.
    std::memcpy(grown, "abc", 4);
    grown = static_cast<char*>(tsxRealloc(grown, 4000));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    // The two zero-size blocks count as live too, and growing replaced a block instead of adding
    // one: zeroed, empty1, empty2 and grown.
    EXPECT_EQ(Held(), 4);

    EXPECT_EQ(tsxMalloc(-1), nullptr);
    EXPECT_EQ(tsxCalloc(-1, 4), nullptr);
    EXPECT_EQ(tsxCalloc(4, -1), nullptr);
    // A refused resize leaves the old block valid and still owned here, so grown is freed below
    // with the rest.
    EXPECT_EQ(tsxRealloc(grown, -1), nullptr);

    for (void* block : {static_cast<void*>(zeroed), empty1, empty2, static_cast<void*>(grown)}) tsxFree(block);
    tsxFree(nullptr);
    EXPECT_EQ(Held(), 0);
}

TEST_F(OwnershipTest, NewFaceIsZeroed) {
    FaceRecord* face = tsxFaceAlloc();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->cornerCount, 0);
    EXPECT_EQ(face->corners, nullptr);
    EXPECT_EQ(face->materialIndex, 0);
    vornhost::ReleaseFace(face);
    EXPECT_EQ(Held(), 0);
}

TEST_F(OwnershipTest, DeletingAPolyhedronFreesAllItWasHanded) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), CubeFaces());
    // Vertices, UVs, face array, and six faces with a corner array each.
    EXPECT_EQ(Held(), 3 + 6 * 2);
    tsxSceneAddObject(polyh, 1);
    tsxSobjDelete(polyh);
    EXPECT_EQ(Held(), 0);
}

TEST_F(OwnershipTest, ACopyOwnsItsOwnMemory) {
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), CubeFaces());
    const long sourceBlocks = Held();
    tsxHandle copy = 0;
    tsxGNodeCopy(source, &copy);
    EXPECT_EQ(Held(), 2 * sourceBlocks);
    tsxSobjDelete(source);
    EXPECT_EQ(Held(), sourceBlocks);
    EXPECT_EQ(tsxPolyhGetFaceptrArray(copy)[5]->corners[3].vertexIndex, 5) << "the copy survives its source";
    tsxSobjDelete(copy);
    EXPECT_EQ(Held(), 0);
}

TEST_F(OwnershipTest, ReplacedArraysAreFreedAndTheSameArrayIsKept) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), CubeFaces());
    const long built = Held();

    Vec3f* vertices = tsxPolyhGetVxArray(polyh);
    // Freeing the old array before noticing that it is also the new one would leave the polyhedron
    // with a dangling pointer; the read of vertex 7 follows for that reason.
    tsxPolyhSetVxs(polyh, 8, vertices);  // handing over what it already owns
    EXPECT_EQ(Held(), built);
    EXPECT_EQ(tsxPolyhGetVxArray(polyh)[7].z, 1.0f);

    tsxPolyhSetVxs(polyh, 2, static_cast<Vec3f*>(tsxCalloc(2, sizeof(Vec3f))));
    tsxPolyhSetUVArray(polyh, 1, static_cast<UV2f*>(tsxCalloc(1, sizeof(UV2f))));
    EXPECT_EQ(Held(), built) << "each old array went as its replacement came";
    EXPECT_EQ(tsxPolyhGetNbrVxs(polyh), 2);
    EXPECT_EQ(tsxPolyhGetNbrUV(polyh), 1);

    tsxPolyhSetUVArray(polyh, 0, nullptr);
    EXPECT_EQ(tsxPolyhGetUVArray(polyh), nullptr);
    EXPECT_EQ(Held(), built - 1);
}

TEST_F(OwnershipTest, NewFaceArrayKeepsTheFacesItStillHolds) {
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), {{0, 1, 2}, {2, 1, 3}, {3, 4, 5}});
    FaceRecord** old = tsxPolyhGetFaceptrArray(polyh);
    const long built = Held();

    FaceRecord* added = tsxFaceAlloc();
    added->cornerCount = 1;
    added->corners = static_cast<CornerRecord*>(tsxCalloc(1, sizeof(CornerRecord)));
    auto** faces = static_cast<FaceRecord**>(tsxCalloc(3, sizeof(FaceRecord*)));
    // Kept faces change position, 2 to 0 and 0 to 2, so keeping them must go by pointer and not by
    // index.
    faces[0] = old[2];
    faces[1] = added;
    faces[2] = old[0];
    tsxPolyhSetFaces(polyh, 3, faces);

    // Old face 1 and the old array went; the new face and array came.
    EXPECT_EQ(Held(), built);
    EXPECT_EQ(StoredFaces(polyh), (FaceList{{3, 4, 5}, {0}, {0, 1, 2}}));

    tsxPolyhSetFaces(polyh, 3, faces);  // the same array again
    EXPECT_EQ(Held(), built);
    tsxPolyhSetFaces(polyh, 0, static_cast<FaceRecord**>(tsxCalloc(0, sizeof(FaceRecord*))));
    // From 9 blocks, three faces with their corner arrays and the old face array go, and the
    // zero-length array still counts as one: 9 - 6 - 1 + 1 = 3.
    EXPECT_EQ(Held(), built - 3 * 2 - 1 + 1);
}

TEST_F(OwnershipTest, ClearAndResetFreeEverything) {
    const tsxHandle cleared = HandOverPolyhedron(CubeVertices(), CubeFaces());
    const long one = Held();
    tsxPolyhClear(cleared);
    EXPECT_EQ(Held(), 0);

    const tsxHandle inScene = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxSceneAddObject(inScene, 1);
    // The handle is dropped, so only the reset below can free this one.
    HandOverPolyhedron(CubeVertices(), CubeFaces());  // never added
    tsxHandle copy = 0;
    tsxGNodeCopy(inScene, &copy);
    // The cleared polyhedron adds nothing; the one in the scene, the one never added and the copy
    // hold a full set each.
    EXPECT_EQ(Held(), 3 * one);
    host().Reset();
    EXPECT_EQ(Held(), 0);
}

}  // namespace
}  // namespace hosttest
