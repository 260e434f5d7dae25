// The tool window driving the melt run in the test program's own process:
// the whole operation from one press, Escape during a run and outside one,
// closing during a run (closing an idle window is in PluginWindowsTest), the
// manual path's two presses, and a result equal to the window-less core's.
#include <cstring>
#include <vector>

#include "bench/NullMeltCore.h"
#include "tests/windows/PluginWindowFixture.h"

#include <commctrl.h>

#include "bridge/ShowPluginWindow.h"
#include "bridge/tsxTypes.h"

namespace {

// Starts each test with one cube in the scene and the tool window open. The tests then drive the
// window by input alone and judge a run by the host's object count, the selection and the controls
// shown.
class ToolWindowRuns : public PluginWindowFixture {
protected:
    // The base class must go first: it starts the plugin and resets the host, and the cube has to
    // be added to the host after that reset.
    void SetUp() override {
        PluginWindowFixture::SetUp();
        cube = AddCube();
        ShowPluginWindow(ToolWindow);
        form = ToolWindow->Handle();
    }

    // A unit cube of 8 corners and 6 four-sided faces, so 24 corner indices. Each face runs
    // counterclockwise seen from outside: the first, 0 3 2 1, lies in z = 0 and its normal points
    // to -z.
    static tsxHandle AddCube() {
        static const Vec3f corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                        {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        static const int32_t counts[] = {4, 4, 4, 4, 4, 4};
        static const int32_t faces[] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
        vornhostMesh mesh{};
        mesh.typeCode = vornhostTypePolyhedron;
        mesh.vertexCount = 8;
        mesh.vertices = corners;
        mesh.faceCount = 6;
        mesh.cornerCounts = counts;
        mesh.cornerVertices = faces;
        const tsxHandle polyhedron = vornhostCreatePolyhedron(&mesh);
        tsx::tsxSceneAddObject(polyhedron, 1);
        return polyhedron;
    }

    HWND Control(const char* name) const { return Named(form, name); }

    // Which of the controls that make the window's states are shown.
    std::vector<bool> Shown() const {
        // The order of the names here is the order of the flags in kIdle and kAwaitingSecondPress;
        // a change to one needs the same change to the others.
        std::vector<bool> shown;
        for (const char* name : {"btnsel", "btnmelt", "Panel4", "Label5", "pbar1", "btncancel"})
            shown.push_back(PluginWindowFixture::Shown(Control(name)));
        return shown;
    }

    // Posted, not sent, so that it waits its turn behind messages already in the queue.
    static void PostEscape(HWND window) { PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0); }

    tsxHandle cube = 0;
    HWND form = nullptr;
};

// Only btnsel is shown.
const std::vector<bool> kIdle{true, false, false, false, false, false};
// btnmelt has taken the place of btnsel, and Panel4 is shown with it.
const std::vector<bool> kAwaitingSecondPress{false, true, true, false, false, false};

TEST_F(ToolWindowRuns, OnePressWithBothSwitchesLitRunsTheWholeOperationAndReturnsToIdle) {
    ASSERT_EQ(Shown(), kIdle);
    // Click pumps messages before it returns, so the whole run has ended by the next line.
    Click(Control("btnsel"));
    EXPECT_EQ(vornhostObjectCount(), 2) << "the cube and the smoothed result; the division was the pass's input";
    EXPECT_EQ(tsx::tsxGetCurrentSelection(), ToolWindow->LastResult());
    EXPECT_NE(ToolWindow->LastResult(), cube);
    EXPECT_EQ(Shown(), kIdle);
    // The progress bar is back at zero, ready for the next run.
    EXPECT_EQ(SendMessageA(Control("pbar1"), PBM_GETPOS, 0, 0), 0);
}

// Two objects mean that the run finished and left the cube and its result; one means that it was
// cancelled and only the cube is left.
struct EscapeCase {
    const char* label;
    bool duringRun;  // posted behind the press, so the run's message pump handles it
    int objectsAfter;
};

class EscapeKey : public ToolWindowRuns, public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeKey, CancelsOnlyARunInProgress) {
    const EscapeCase& c = GetParam();
    const HWND melt = Control("btnsel");
    RECT client;
    GetClientRect(melt, &client);
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    // Queued ahead of the press, so it is handled while no run exists and must not cancel the one
    // that follows.
    if (!c.duringRun) PostEscape(Control("passes"));
    // The press is posted by hand because Click would pump at once, and the run would be over
    // before Escape could be queued.
    PostMessageA(melt, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(melt, WM_LBUTTONUP, 0, centre);
    if (c.duringRun) PostEscape(form);
    windowtest::PumpFor(0);
    EXPECT_EQ(vornhostObjectCount(), c.objectsAfter);
    EXPECT_EQ(Shown(), kIdle);
}

INSTANTIATE_TEST_SUITE_P(Times, EscapeKey,
                         testing::Values(EscapeCase{"BeforeTheRun", false, 2},
                                         EscapeCase{"DuringTheDivision", true, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ToolWindowRuns, ClosingDuringTheDivisionCancelsItAndReleasesTheWindowOnceTheRunHasEnded) {
    const HWND melt = Control("btnsel");
    // All three messages are queued before any is handled. The press starts the run, and the run's
    // own message pump then meets the close request.
    PostMessageA(melt, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageA(melt, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    PostMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0);
    windowtest::PumpFor(0);
    EXPECT_EQ(vornhostObjectCount(), 1) << "the division was cancelled";
    EXPECT_EQ(ToolWindow, nullptr);
    // The handle was saved in SetUp, so the window can still be asked about after ToolWindow has
    // become null.
    EXPECT_TRUE(windowtest::PumpUntil([&] { return !IsWindow(form); }, windowtest::kWindowTimeout));
}

TEST_F(ToolWindowRuns, TheManualPathCopiesFirstAndSmoothsOnTheSecondPress) {
    // Turns the division switch off, which splits the work in two: the first press only copies the
    // cube, and the second smooths the copy.
    Click(Control("ledquaddiv"));
    Click(Control("btnsel"));
    EXPECT_EQ(Shown(), kAwaitingSecondPress);
    ASSERT_EQ(vornhostObjectCount(), 2);
    const tsxHandle copy = tsx::tsxGetCurrentSelection();
    EXPECT_NE(copy, cube);

    Click(Control("btnmelt"));
    EXPECT_EQ(Shown(), kIdle);
    // Still two objects: the result has replaced the copy, and the cube is untouched.
    EXPECT_EQ(vornhostObjectCount(), 2) << "the copy was the pass's input";
    EXPECT_NE(tsx::tsxGetCurrentSelection(), copy);
}

TEST_F(ToolWindowRuns, LeavesTheSameResultAsTheCoreWithTheSameSettingsToTheBit) {
    // Passes starts at 1, so two steps up give 3; smooth starts at 0, so twenty steps give 20%.
    // The core below gets the same numbers.
    for (int step = 0; step < 2; ++step) SendMessageA(Control("passes"), WM_KEYDOWN, VK_UP, 0);
    for (int step = 0; step < 20; ++step) SendMessageA(Control("smooth"), WM_KEYDOWN, VK_UP, 0);
    ASSERT_EQ(Text(Control("lpasses")), "3");
    ASSERT_EQ(Text(Control("lsmooth")), "20%");
    Click(Control("btnsel"));
    const tsxHandle fromWindow = ToolWindow->LastResult();

    // The window's run leaves its own result selected; without this the core would start from that
    // instead of the cube.
    vornhostSelect(cube);
    NullMeltCore core;
    core.passes = 3;
    core.tension = 20;
    core.Melt();
    const tsxHandle fromCore = core.LastResult();

    ASSERT_NE(fromWindow, 0u);
    ASSERT_NE(fromCore, 0u);
    const int count = tsx::tsxPolyhGetNbrVxs(fromWindow);
    // The counts must match before the comparison, which reads that many vertices from both
    // arrays.
    ASSERT_EQ(count, tsx::tsxPolyhGetNbrVxs(fromCore));
    // Compares bytes, not values within a tolerance, so even 0.0 against -0.0 would count as a
    // difference.
    EXPECT_EQ(std::memcmp(tsx::tsxPolyhGetVxArray(fromWindow), tsx::tsxPolyhGetVxArray(fromCore),
                          sizeof(Vec3f) * static_cast<size_t>(count)),
              0);
}

}  // namespace
