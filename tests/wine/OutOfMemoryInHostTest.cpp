// The real extension in the test host under Wine, its host out of memory on
// purpose: a triangle subdivided and smoothed twice through the tool window,
// once for every allocation of the host library in that run, failing that
// allocation, and once for each host function that makes an object, failing
// its call. Every run ends in the Idle window, with one message box saying
// out of memory or with the whole melt; the scene holds the triangle and at
// most one whole phase's output, and the host holds no block more than that
// output needs.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/drive/ControlState.h"
#include "host/drive/MouseInput.h"
#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "tests/mesh/TestMeshes.h"
#include "tests/wine/ExtensionWindows.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/ToolWindowState.h"

namespace {

constexpr char kSteps[] = "getdata left memory loop scene memory unload";

struct SceneObject {
    std::string handle;
    int vertices, faces;
    std::string digest;
};

struct MeltResult {
    std::vector<MessageBoxSeen> boxes;
    std::string selection;
    std::vector<SceneObject> objects;
    int blocksBefore = -1, blocksAfter = -1, injected = -1;
};

const std::string& TriangleFile() {
    static const std::string path = WriteMeshFile("triangle.obj", meshes::Triangles(1));
    return path;
}

MeltResult Read(const HostRun& run) {
    MeltResult result;
    result.boxes = run.boxes;
    for (const std::string& line : run.lines) {
        if (line.rfind("scene ", 0) == 0) result.selection = FieldOf(line, "selection");
        if (line.rfind("object ", 0) == 0) {
            result.objects.push_back({FieldOf(line, "handle"), std::stoi(FieldOf(line, "vertices")),
                                      std::stoi(FieldOf(line, "faces")), FieldOf(line, "digest")});
        }
    }
    const std::vector<std::string> memory = run.Lines("memory");
    if (memory.size() == 2) {
        result.blocksBefore = std::stoi(FieldOf(memory[0], "live"));
        result.blocksAfter = std::stoi(FieldOf(memory[1], "live"));
        result.injected = std::stoi(FieldOf(memory[1], "injected"));
    }
    return result;
}

// Melts the triangle with two passes, the host set to fail as `failure`
// says (tsxhost's options), and returns what the run left.
MeltResult MeltFailing(const std::string& failure) {
    ExtensionWindows host("--mesh " + Quoted(TriangleFile()) + " " + failure, kSteps);
    const HWND tool = host.WaitForWindow(kToolCaption);
    EXPECT_NE(tool, nullptr) << "no tool window";
    if (tool == nullptr) return Read(host.Finish());
    const HWND passes = drive::FindControl(tool, "passes");
    RECT track;
    GetClientRect(passes, &track);
    drive::ClickAt(drive::ScreenPoint(passes, track.right / 2, 3));
    EXPECT_TRUE(drive::WaitUntil([&] { return drive::SliderValue(passes) == 2; }, 5000));

    Press(drive::FindControl(tool, "btnsel"));
    // The run is over when its message has come and gone, or when the window
    // has shown pass 2 and is at rest again with no message following.
    const HWND label = drive::FindControl(tool, "Label5");
    const auto over = [&] {
        return ReadToolState(tool) == kIdle && (host.BoxCount() > 0 || drive::Caption(label) == "Pass: 2");
    };
    EXPECT_TRUE(drive::WaitUntil(over, 20000)) << drive::Caption(label);
    Sleep(300);
    EXPECT_TRUE(drive::WaitUntil([&] { return ReadToolState(tool) == kIdle; }, 5000));
    EXPECT_TRUE(host.EndLoop());
    return Read(host.Finish());
}

// Checks one run against the melt that failed nothing.
void ExpectWholeOrNothing(const MeltResult& run, const MeltResult& whole) {
    ASSERT_GE(run.injected, 0) << "the host printed no memory lines";
    if (run.injected == 0) {
        EXPECT_TRUE(run.boxes.empty());
    } else {
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].caption, "tsxhost");
        EXPECT_EQ(run.boxes[0].text.rfind("Out of memory while building ", 0), 0u) << run.boxes[0].text;
    }
    ASSERT_GE(run.objects.size(), 1u);
    ASSERT_LE(run.objects.size(), 2u);
    EXPECT_EQ(run.objects[0].digest, whole.objects[0].digest) << "the user's triangle changed";
    const int held = whole.blocksAfter - whole.blocksBefore;  // by the one output of a whole melt
    if (run.objects.size() == 2) {
        EXPECT_EQ(run.selection, run.objects[1].handle);
        EXPECT_EQ(run.objects[1].faces, whole.objects[1].faces);
        EXPECT_EQ(run.objects[1].vertices, whole.objects[1].vertices);
        if (run.injected == 0) {
            EXPECT_EQ(run.objects[1].digest, whole.objects[1].digest);
        }
        EXPECT_EQ(run.blocksAfter - run.blocksBefore, held) << "blocks beyond the output";
    } else {
        EXPECT_GT(run.injected, 0) << "a whole melt added nothing";
        EXPECT_EQ(run.selection, run.objects[0].handle);
        EXPECT_EQ(run.blocksAfter, run.blocksBefore) << "the failed run leaked host blocks";
    }
}

TEST(OutOfMemoryInHost, EveryAllocationAndObjectOfASmallMeltFailsIntoAMessage) {
    const MeltResult whole = MeltFailing("");
    ASSERT_EQ(whole.objects.size(), 2u);
    ASSERT_TRUE(whole.boxes.empty());
    int nth = 1;
    for (;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        const MeltResult run = MeltFailing("--fail-allocation " + std::to_string(nth));
        ExpectWholeOrNothing(run, whole);
        if (run.injected <= 0 || testing::Test::HasFailure()) break;
    }
    // The subdivision's three arrays and a face and corners per quad, and a
    // block at least for each pass's copy.
    EXPECT_GE(nth - 1, 3 + 2 * 3 + 2);

    for (const char* call : {"tsxPolyhCreate:1", "tsxMaterialCreate:1", "tsxGNodeCopy:2", "tsxFaceAlloc:2+"}) {
        SCOPED_TRACE(call);
        const MeltResult run = MeltFailing(std::string("--fail-call ") + call);
        EXPECT_EQ(run.injected > 0, true);
        ExpectWholeOrNothing(run, whole);
    }
}

// With SubDivide dark the first press only copies the selection; a copy the
// host cannot make leaves the window Idle, not waiting for a second press.
TEST(OutOfMemoryInHost, ACopyForTheManualPathThatFailsLeavesTheWindowIdle) {
    ExtensionWindows host("--mesh " + Quoted(TriangleFile()) + " --fail-call tsxGNodeCopy:1", kSteps);
    const HWND tool = host.WaitForWindow(kToolCaption);
    ASSERT_NE(tool, nullptr) << "no tool window";
    const HWND divide = drive::FindControl(tool, "ledquaddiv");
    Press(divide);
    ASSERT_TRUE(drive::WaitUntil([&] { return !drive::LedLit(divide); }, 5000));
    Press(drive::FindControl(tool, "btnsel"));
    ASSERT_TRUE(drive::WaitUntil([&] { return host.BoxCount() == 1 && ReadToolState(tool) == kIdle; }, 20000));
    ASSERT_TRUE(host.EndLoop());
    const MeltResult run = Read(host.Finish());
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "Out of memory while building the copy of the selected mesh");
    ASSERT_EQ(run.objects.size(), 1u);
    EXPECT_EQ(run.selection, run.objects[0].handle);
    EXPECT_EQ(run.blocksAfter, run.blocksBefore);
}

}  // namespace
