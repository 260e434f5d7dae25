// The host out of memory: its allocator and the exports that allocate report
// a failure as a host does, with a null block or a zero result, and leave
// nothing behind; failures by count hit exactly the allocation or call asked for.
#include <cstring>
#include <functional>
#include <string>

#include "host/exports/HostControl.h"
#include "host/scene/HostAllocator.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

class HostFailureTest : public HostTest {
protected:
    void TearDown() override {
        vornhostReset();
        HostTest::TearDown();
    }
};

TEST_F(HostFailureTest, NthAllocationFailsOnceOrFromThenOn) {
    const struct {
        bool fromThenOn;
        bool expected[4];  // allocations 1 to 4 succeed
    } kCases[] = {
        {false, {true, true, false, true}},
        {true, {true, true, false, false}},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.fromThenOn ? "from then on" : "once");
        const size_t before = vornhost::LiveBlockCount();
        vornhostFailAllocation(3, test.fromThenOn);
        void* blocks[4] = {tsxMalloc(8), tsxCalloc(2, 8), tsxFaceAlloc(), tsxMalloc(0)};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(blocks[i] != nullptr, test.expected[i]) << "allocation " << i + 1;
        EXPECT_EQ(vornhostInjectedFailures(), test.fromThenOn ? 2 : 1);
        vornhostFailAllocation(0, false);
        for (void* block : blocks) tsxFree(block);
        EXPECT_EQ(vornhost::LiveBlockCount(), before);
    }
}

// A reallocation that fails keeps the old block, its bytes and its count.
TEST_F(HostFailureTest, FailedReallocationKeepsTheBlock) {
    auto* block = static_cast<char*>(tsxMalloc(4));
    std::memcpy(block, "abc", 4);
    const size_t held = vornhost::LiveBlockCount();
    vornhostFailAllocation(1, false);
    EXPECT_EQ(tsxRealloc(block, 100000), nullptr);
    EXPECT_STREQ(block, "abc");
    EXPECT_EQ(vornhost::LiveBlockCount(), held);
    tsxFree(block);
}

// Every allocation inside an export that builds something, failed in turn:
// the export gives its zero result, leaves its output alone, and the host
// holds the blocks it held before.
TEST_F(HostFailureTest, ExportsThatAllocateFailWhole) {
    const tsxHandle cube = HandOverPolyhedron(CubeVertices(), CubeFaces());
    const std::vector<Vec3f> vertices = CubeVertices();
    const int32_t cornerCounts[1] = {3};
    const int32_t corners[3] = {0, 1, 2};
    const vornhostMesh triangle{vornhostTypePolyhedron, nullptr, 3,       vertices.data(), 0, nullptr, 1,
                                cornerCounts,           corners, nullptr, nullptr,         0, nullptr};
    constexpr tsxHandle kUntouched = 0xDEAD;
    const struct {
        const char* name;
        std::function<tsxHandle(tsxHandle& output)> call;  // the handle made, 0 when it failed
    } kExports[] = {
        {"tsxGNodeCopy", [&](tsxHandle& copy) { return tsxGNodeCopy(cube, &copy) != 0 ? copy : 0; }},
        {"vornhostCreatePolyhedron", [&](tsxHandle&) { return vornhostCreatePolyhedron(&triangle); }},
    };
    for (const auto& exported : kExports) {
        SCOPED_TRACE(exported.name);
        int nth = 1;
        for (;; ++nth) {
            SCOPED_TRACE("allocation " + std::to_string(nth));
            const size_t blocks = vornhost::LiveBlockCount();
            tsxHandle output = kUntouched;
            vornhostFailAllocation(nth, false);
            const tsxHandle made = exported.call(output);
            const bool injected = vornhostInjectedFailures() > 0;
            vornhostFailAllocation(0, false);
            if (!injected) {
                EXPECT_NE(made, 0u);
                break;
            }
            EXPECT_EQ(made, 0u);
            EXPECT_EQ(output, kUntouched);
            EXPECT_EQ(vornhost::LiveBlockCount(), blocks);
        }
        EXPECT_GT(nth, 1) << "the export allocates nothing";
    }
}

TEST_F(HostFailureTest, NthCallFailsWithTheZeroResultAndDoesNothing) {
    const struct {
        bool fromThenOn;
        int added[3];
    } kCases[] = {
        {false, {1, 0, 1}},
        {true, {1, 0, 0}},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.fromThenOn ? "from then on" : "once");
        const tsxHandle fresh[3] = {HandOverPolyhedron(CubeVertices(), CubeFaces()),
                                    HandOverPolyhedron(CubeVertices(), CubeFaces()),
                                    HandOverPolyhedron(CubeVertices(), CubeFaces())};
        vornhostFailCall("tsxSceneAddObject", 2, test.fromThenOn);
        // Other functions neither count nor fail.
        EXPECT_EQ(tsxSobjGetType(fresh[0]), tsxTypePolyhedron);
        std::vector<tsxHandle> expectedScene;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(tsxSceneAddObject(fresh[i], 1), test.added[i]) << "call " << i + 1;
            if (test.added[i] != 0) expectedScene.push_back(fresh[i]);
        }
        EXPECT_EQ(host().members(), expectedScene);
        EXPECT_EQ(vornhostInjectedFailures(), test.fromThenOn ? 2 : 1);
        vornhostFailCall(nullptr, 0, false);
        EXPECT_EQ(tsxSceneAddObject(fresh[1], 1), 1);
        for (tsxHandle object : fresh) host().Delete(object);
    }
}

TEST_F(HostFailureTest, ResetStopsEveryFailure) {
    vornhostFailAllocation(1, true);
    vornhostFailCall("tsxPolyhCreate", 1, true);
    vornhostReset();
    tsxHandle made = 0;
    EXPECT_EQ(tsxPolyhCreate(&made), 1);
    void* block = tsxMalloc(4);
    EXPECT_NE(block, nullptr);
    tsxFree(block);
    EXPECT_EQ(vornhostInjectedFailures(), 0);
}

}  // namespace
}  // namespace hosttest
