// The tool window of the real extension in the test host, driven with real
// input as a person would: its states and transitions, Cancel and Escape
// inside a run, the slider keys, its life from the first click to the unload,
// dragging, and what it looks like.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>

#include "host/drive/ControlState.h"
#include "host/drive/KeyInput.h"
#include "host/drive/MouseInput.h"
#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "tests/mesh/TestMeshes.h"
#include "tests/wine/ExtensionWindows.h"
#include "tests/wine/HostFiles.h"
#include "tests/wine/ScreenshotFiles.h"
#include "tests/wine/ToolWindowState.h"

namespace {

using drive::Rgb;

// Compared exactly with captured pixels, both for the window's bare surface and for the unlit part
// of the meter.
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kLitSegment{168, 0, 0};
// Big enough that under Wine a subdivision lasts about a second and each
// smoothing pass half of one, many times as long as a press of Cancel takes,
// so that the press lands in the middle of them.
constexpr int kSlowGridSize = 500;
// Three minutes, an upper limit for runs on the slow grid, whose 250,000 quads become 1,000,000
// after subdivision. The waits end as soon as their condition holds.
constexpr int kRunMs = 180000;
// One left click opens the window and one loop takes the input. The single scene step is why most
// tests expect exactly one listing, and the two windows steps show the forms before and after the
// unload.
constexpr char kSteps[] = "getdata left loop scene windows unload windows";

struct SceneObject {
    std::string handle;
    int vertices, faces;
    std::string digest;
};

// Objects keep the order in which the host lists them. The tests rely on it: the source is at
// index 0 and what the melt added at index 1.
struct Scene {
    std::string selection;
    std::vector<SceneObject> objects;
};

// Every scene step's listing, in order.
std::vector<Scene> Scenes(const HostRun& run) {
    std::vector<Scene> scenes;
    for (const std::string& line : run.lines) {
        // A scene line opens a new entry and the object lines after it belong to that entry. An
        // object line before the first scene line has no owner and is skipped.
        if (line.rfind("scene ", 0) == 0) scenes.push_back({FieldOf(line, "selection"), {}});
        if (line.rfind("object ", 0) == 0 && !scenes.empty())
            scenes.back().objects.push_back({FieldOf(line, "handle"), std::stoi(FieldOf(line, "vertices")),
                                             std::stoi(FieldOf(line, "faces")), FieldOf(line, "digest")});
    }
    return scenes;
}

// The static local writes the file at the first call and hands out the same path afterwards. The
// other two mesh files work alike, so the big grid is written only if a test asks for it.
const std::string& CubeFile() {
    static const std::string path = WriteScratchFile("cube.obj", kCubeObj);
    return path;
}

const std::string& SlowGridFile() {
    static const std::string path = WriteMeshFile("grid.obj", meshes::Grid(kSlowGridSize, kSlowGridSize));
    return path;
}

const std::string& TorusCageFile() {
    static const std::string path = WriteMeshFile("torus.obj", meshes::TorusCage());
    return path;
}

std::string MeshOption(const std::string& path) { return "--mesh " + Quoted(path); }

// The reddest pixel of an LED label's 12 x 13 LED, at its left, vertically centred.
Rgb LedColour(const drive::Screenshot& shot, HWND led) {
    RECT client;
    GetClientRect(led, &client);
    // A label 21 high gives top 4, so rows 4 to 16 are searched.
    const int top = (client.bottom - 13) / 2;
    Rgb reddest{0, 0, 0};
    for (int y = top; y < top + 13; ++y)
        for (int x = 0; x < 12; ++x) {
            const Rgb pixel = shot.At(drive::ScreenPoint(led, x, y));
            // Redness is red less the mean of green and blue: (200, 120, 120) scores 80 and teal
            // scores -128. The search starts from black with score 0, so teal background can never
            // win, and black comes back if no pixel is redder than that.
            if (pixel.red - (pixel.green + pixel.blue) / 2 > reddest.red - (reddest.green + reddest.blue) / 2)
                reddest = pixel;
        }
    return reddest;
}

// Holds one host and its tool window for a test. Open has to come first, since the other helpers
// work on the window it finds; Finish on the host then yields the printed lines that the scene
// checks read.
class ToolWindowUnderInput : public testing::Test {
protected:
    // Starts the host and waits for the tool window of the first `left`.
    void Open(const std::string& options, const std::string& steps = kSteps) {
        host = std::make_unique<ExtensionWindows>(options, steps);
        tool = host->WaitForWindow(kToolCaption);
        ASSERT_NE(tool, nullptr) << "no tool window";
        WaitForPaint();
    }

    // Clicks and pixel checks need a window that has finished painting. A picture that doesn't
    // settle is recorded as a failure but doesn't stop the test.
    void WaitForPaint() const { EXPECT_TRUE(drive::WaitForSteadyPicture(tool, 200, 5000)); }

    // Looks the control up at every call instead of keeping handles, so it also works after a test
    // has closed the window and set tool to a new one.
    HWND Control(const char* name) const {
        HWND control = drive::FindControl(tool, name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    std::string CaptionOf(const char* name) const { return drive::Caption(Control(name)); }

    // All six flags have to match at once, so a half-switched window doesn't count. A timeout
    // returns false and leaves it to the caller to assert.
    bool WaitForState(const ToolState& state, int timeoutMs = 5000) const {
        return drive::WaitUntil([&] { return ReadToolState(tool) == state; }, timeoutMs);
    }

    // Presses Melt and waits until the run is under way with the meter risen.
    void StartSlowRun(const std::string& status) {
        // The status is the text of Label5, such as "Dividing" or "Pass: 2". Waiting for the
        // latter spans the subdivision and the whole first pass, hence the long limit. The meter
        // must also have risen, so that what the caller does next falls inside the phase and not
        // at its start.
        Press(Control("btnsel"));
        ASSERT_TRUE(drive::WaitUntil(
            [&] { return CaptionOf("Label5") == status && drive::MeterPosition(Control("pbar1")) >= 15; }, kRunMs))
            << CaptionOf("Label5");
        EXPECT_EQ(ReadToolState(tool), kRunning);
    }

    // One step up by a click on the top of a slider's track, which also gives
    // it the keyboard focus.
    void StepUpByTrack(const char* slider) {
        RECT client;
        GetClientRect(Control(slider), &client);
        // The slider stands upright with its high end at the top, so a point 3 pixels below the
        // upper edge lies above the thumb at low values. From the defaults, passes goes from 1 to
        // 2 and smooth from 0 to 1.
        drive::ClickAt(drive::ScreenPoint(Control(slider), client.right / 2, 3));
    }

    // Used for a first window and for one opened again after a close, so it also proves that no
    // setting outlives the window. Labels and sliders are checked separately because a label is
    // its own text and could lag behind the value.
    void ExpectDefaults() const {
        EXPECT_EQ(ReadToolState(tool), kIdle);
        EXPECT_TRUE(drive::LedLit(Control("ledquaddiv")));
        EXPECT_TRUE(drive::LedLit(Control("ledmelt")));
        EXPECT_EQ(CaptionOf("lpasses"), "1");
        EXPECT_EQ(CaptionOf("lsmooth"), "0%");
        EXPECT_EQ(drive::SliderValue(Control("passes")), 1);
        EXPECT_EQ(drive::SliderValue(Control("smooth")), 0);
    }

    std::unique_ptr<ExtensionWindows> host;
    // Belongs to the host's process. It goes stale when the window closes, so a test that reopens
    // the window has to assign it again.
    HWND tool = nullptr;
};

TEST_F(ToolWindowUnderInput, OpensIdleWithTheDefaultsAtTheCentreOfTheScreenAndLooksAsLaidOut) {
    Open(MeshOption(CubeFile()));
    EXPECT_EQ(drive::Caption(tool), kToolCaption);
    ExpectDefaults();
    const RECT client = drive::ClientScreenRect(tool);
    EXPECT_EQ(client.right - client.left, 160);
    EXPECT_EQ(client.bottom - client.top, 224);
    const RECT frame = drive::ScreenRect(tool);
    // Integer halving can shift the centre by one: a frame 165 wide on a screen 800 wide may span
    // 317 to 482, whose centre comes out as 399, not 400.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(CaptionOf("btnsel"), "Melt");
    EXPECT_EQ(CaptionOf("StaticText3"), "OPTIONS");
    EXPECT_EQ(CaptionOf("ledquaddiv"), "SubDivide");
    EXPECT_EQ(CaptionOf("ledmelt"), "Smooth");

    const drive::Screenshot shot = drive::CaptureWindow(tool);
    EXPECT_TRUE(KeepScreenshot(shot, "tool-window.png"));
    // These points have to lie on bare window surface; a control laid over one of them would
    // change its colour.
    for (POINT surface : {POINT{73, 90}, POINT{1, 127}, POINT{120, 0}}) {
        SCOPED_TRACE(testing::Message() << "window surface " << surface.x << ", " << surface.y);
        EXPECT_EQ(shot.At(drive::ScreenPoint(tool, surface.x, surface.y)), kTeal);
    }
    const Rgb lit = LedColour(shot, Control("ledquaddiv"));
    // The LED is judged by limits and not by one exact colour, since only its reddest pixel is
    // sampled.
    EXPECT_GE(lit.red, 200);
    EXPECT_LE(lit.green, 120);
    EXPECT_LE(lit.blue, 120);
}

TEST_F(ToolWindowUnderInput, SwitchesToggleTheirLedAndMeltWithBothDarkDoesNothing) {
    Open(MeshOption(CubeFile()));
    // Taken before the switches are pressed, as the lit picture to compare the dark one with.
    const drive::Screenshot litShot = drive::CaptureWindow(tool);
    Press(Control("ledquaddiv"));
    Press(Control("ledmelt"));
    ASSERT_TRUE(drive::WaitUntil(
        [&] { return !drive::LedLit(Control("ledquaddiv")) && !drive::LedLit(Control("ledmelt")); }, 2000));
    const drive::Screenshot darkShot = drive::CaptureWindow(tool);
    EXPECT_LT(LedColour(darkShot, Control("ledmelt")).red, LedColour(litShot, Control("ledmelt")).red)
        << "a dark LED shows its dark red image";

    Press(Control("btnsel"));
    // A press that should do nothing gives no event to wait for, so a fixed pause lets a run that
    // started by mistake show itself.
    Sleep(500);
    EXPECT_EQ(ReadToolState(tool), kIdle);
    const HostRun run = host->Finish();
    EXPECT_TRUE(run.boxes.empty());
    const auto scenes = Scenes(run);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].objects.size(), 1u) << "nothing added";
}

TEST_F(ToolWindowUnderInput, MeltWithoutAPolyhedronSelectedShowsTheMessageOnceAndStaysIdle) {
    // Without a mesh option the scene is empty and nothing is selected.
    Open("");
    Press(Control("btnsel"));
    // Waits for the box and not for the state, because the window is already Idle before the
    // press.
    ASSERT_TRUE(drive::WaitUntil([&] { return host->BoxCount() == 1; }, 5000));
    EXPECT_TRUE(WaitForState(kIdle));
    const HostRun run = host->Finish();
    // Counted again after the program has ended, so a second box that came late would be noticed.
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "Select Single-Mesh Object to Melt");
    EXPECT_EQ(run.boxes[0].caption, "tsxhost");
    EXPECT_EQ(Scenes(run).at(0).objects.size(), 0u);
}

TEST_F(ToolWindowUnderInput, WithSubDivideLitOnePressRunsTheWholeMeltAndShowsMeltAgain) {
    Open(MeshOption(CubeFile()));
    Press(Control("btnsel"));
    ASSERT_TRUE(WaitForState(kIdle));
    const HostRun run = host->Finish();
    EXPECT_TRUE(run.boxes.empty());
    const auto scenes = Scenes(run);
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(scenes[0].objects.size(), 2u) << "the source and the smoothed subdivision";
    EXPECT_EQ(scenes[0].objects[0].faces, 6) << "the source stays as it was";
    // Each of the cube's 6 quads becomes 4, which gives 24 faces. The vertices are the 8 corners,
    // 12 edge points and 6 face points, together 26.
    EXPECT_EQ(scenes[0].objects[1].faces, 24);
    EXPECT_EQ(scenes[0].objects[1].vertices, 26);
    EXPECT_EQ(scenes[0].selection, scenes[0].objects[1].handle);
}

// The same mesh and settings as the melt core's checked-in digest: the window
// sets them by real input, and the scene gets the same bits.
TEST_F(ToolWindowUnderInput, MeltSetUpThroughTheWindowGivesTheMeltCoresResultToTheBit) {
    Open(MeshOption(TorusCageFile()));
    StepUpByTrack("passes");
    StepUpByTrack("smooth");
    // The track click has already set 1, so a tension of 30 would take 29 presses. The keys reach
    // the smooth slider because it was clicked last; clicking passes after it would send them
    // there.
    for (int value = 1; value < meshes::kTorusCageMeltTension; ++value) ASSERT_TRUE(drive::PressKey(tool, VK_UP));
    ASSERT_TRUE(
        drive::WaitUntil([&] { return drive::SliderValue(Control("smooth")) == meshes::kTorusCageMeltTension; }, 5000));
    // The single track click gives 2 passes, so the checked-in constant has to agree or the
    // digests below would compare different melts.
    ASSERT_EQ(drive::SliderValue(Control("passes")), meshes::kTorusCageMeltPasses);
    EXPECT_EQ(CaptionOf("lsmooth"), std::to_string(meshes::kTorusCageMeltTension) + "%");
    Press(Control("btnsel"));
    ASSERT_TRUE(WaitForState(kIdle, kRunMs));
    const auto scenes = Scenes(host->Finish());
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(scenes[0].objects.size(), 2u);
    char digest[17];
    // Formatted as the host prints digests: sixteen capital hex digits with leading zeros. The
    // cast matches the argument to the llX format.
    std::snprintf(digest, sizeof digest, "%016llX", static_cast<unsigned long long>(meshes::kMeltedTorusCageDigest));
    EXPECT_EQ(scenes[0].objects[1].digest, digest);
}

TEST_F(ToolWindowUnderInput, WithOnlySmoothLitTheFirstPressAddsACopyAndHintsAndTheSecondSmoothsIt) {
    // Two loops with a scene step after each give one listing between the presses and one after
    // the second.
    Open(MeshOption(CubeFile()), "getdata left loop scene loop scene windows unload windows");
    Press(Control("ledquaddiv"));
    ASSERT_TRUE(drive::WaitUntil([&] { return !drive::LedLit(Control("ledquaddiv")); }, 2000));
    Press(Control("btnsel"));
    ASSERT_TRUE(WaitForState(kAwaitingSecondPress));
    EXPECT_EQ(CaptionOf("Label1"), "Perform Manual ");
    EXPECT_EQ(CaptionOf("Label4"), "press MELT again");
    ASSERT_TRUE(host->EndLoop());
    // The second press must wait until the first listing is out, or that listing could already
    // show the smoothed mesh.
    ASSERT_TRUE(host->WaitForLines("scene", 1));

    // In this state btnsel is hidden and btnmelt is shown in its place, so the second press goes
    // to another control than the first.
    Press(Control("btnmelt"));
    ASSERT_TRUE(WaitForState(kIdle));
    const HostRun run = host->Finish();
    const auto scenes = Scenes(run);
    ASSERT_EQ(scenes.size(), 2u);
    ASSERT_EQ(scenes[0].objects.size(), 2u) << "the source and its copy";
    EXPECT_EQ(scenes[0].selection, scenes[0].objects[1].handle) << "the copy is selected";
    ASSERT_EQ(scenes[1].objects.size(), 2u) << "the copy replaced by its smoothed form";
    EXPECT_EQ(scenes[1].objects[0].handle, scenes[0].objects[0].handle);
    // Smoothing puts a new object in the copy's place instead of changing the copy, so the handle
    // differs while the count stays at two.
    EXPECT_NE(scenes[1].objects[1].handle, scenes[0].objects[1].handle);
    EXPECT_EQ(scenes[1].objects[1].faces, 6) << "no subdivision";
    EXPECT_EQ(scenes[1].selection, scenes[1].objects[1].handle);
}

TEST_F(ToolWindowUnderInput, RunningWindowShowsDividingAndTheMeterRisingInTheTube) {
    Open(MeshOption(SlowGridFile()));
    StartSlowRun("Dividing");
    const drive::Screenshot shot = drive::CaptureWindow(tool);
    HWND meter = Control("pbar1");
    RECT client;
    GetClientRect(meter, &client);
    // StartSlowRun has seen the meter risen, so the segment at the foot of the tube must be lit.
    // The picture has to be taken before the meter fills, while the top still shows the
    // background.
    EXPECT_EQ(shot.At(drive::ScreenPoint(meter, client.right / 2, client.bottom - 3)), kLitSegment)
        << "the bottom segment";
    EXPECT_EQ(shot.At(drive::ScreenPoint(meter, client.right / 2, 3)), kTeal) << "the top segment, unlit";
    // Cancelling ends the test without working through the rest of the slow melt.
    Press(Control("btncancel"));
    EXPECT_TRUE(WaitForState(kIdle, kRunMs));
}

enum class CancelBy { Button, Escape };

class ToolWindowCancel : public ToolWindowUnderInput, public testing::WithParamInterface<CancelBy> {
protected:
    // Each test of this suite runs once with the button and once with the key, and both ways have
    // to leave the same scene.
    void Cancel() {
        if (GetParam() == CancelBy::Button)
            Press(Control("btncancel"));
        else
            ASSERT_TRUE(drive::PressKey(tool, VK_ESCAPE));
    }
};

TEST_P(ToolWindowCancel, DuringTheSubdivisionLeavesTheSceneAsItWas) {
    Open(MeshOption(SlowGridFile()));
    StartSlowRun("Dividing");
    Cancel();
    ASSERT_TRUE(WaitForState(kIdle, kRunMs));
    EXPECT_EQ(drive::MeterPosition(Control("pbar1")), 0);
    const auto scenes = Scenes(host->Finish());
    ASSERT_EQ(scenes.size(), 1u);
    // A cancelled subdivision adds nothing, and the smoothing that would have followed must not
    // start either, so only the source is left and still selected.
    ASSERT_EQ(scenes[0].objects.size(), 1u) << "no subdivision added, no pass run";
    EXPECT_EQ(scenes[0].selection, scenes[0].objects[0].handle);
}

TEST_P(ToolWindowCancel, DuringPassTwoOfThreeKeepsThatPassesCopyAndRunsNoThird) {
    Open(MeshOption(SlowGridFile()));
    StepUpByTrack("passes");
    // The track click made it 2 and gave the slider the focus; this key makes it 3.
    ASSERT_TRUE(drive::PressKey(tool, VK_UP));
    ASSERT_TRUE(drive::WaitUntil([&] { return CaptionOf("lpasses") == "3"; }, 2000)) << CaptionOf("lpasses");
    StartSlowRun("Pass: 2");
    Cancel();
    bool sawPassThree = false;
    ASSERT_TRUE(drive::WaitUntil(
        [&] {
            // The status has to be sampled while waiting, since a third pass would be over by the
            // time the window is Idle. Once seen, the flag stays set.
            sawPassThree = sawPassThree || CaptionOf("Label5") == "Pass: 3";
            return ReadToolState(tool) == kIdle;
        },
        kRunMs));
    EXPECT_FALSE(sawPassThree);
    const auto scenes = Scenes(host->Finish());
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(scenes[0].objects.size(), 2u) << "the source and pass 2's copy; pass 1's output is gone";
    // The subdivision made before pass 1 is kept: 4 * 500 * 500 is 1,000,000 faces.
    EXPECT_EQ(scenes[0].objects[1].faces, 4 * kSlowGridSize * kSlowGridSize);
    EXPECT_EQ(scenes[0].selection, scenes[0].objects[1].handle);
}

INSTANTIATE_TEST_SUITE_P(ByButtonAndKey, ToolWindowCancel, testing::Values(CancelBy::Button, CancelBy::Escape),
                         [](const auto& info) { return info.param == CancelBy::Button ? "Button" : "Escape"; });

TEST_F(ToolWindowUnderInput, EscapeOutsideARunChangesNothingAndDoesNotCancelTheNextRun) {
    Open(MeshOption(CubeFile()));
    ASSERT_TRUE(drive::PressKey(tool, VK_ESCAPE));
    // Gives the key time to be handled before the state is read and the run is started.
    Sleep(300);
    EXPECT_EQ(ReadToolState(tool), kIdle);
    Press(Control("btnsel"));
    ASSERT_TRUE(WaitForState(kIdle));
    const auto scenes = Scenes(host->Finish());
    ASSERT_EQ(scenes.size(), 1u);
    // If the earlier Escape were remembered as a cancel, the run would stop in the subdivision and
    // leave the source alone.
    ASSERT_EQ(scenes[0].objects.size(), 2u) << "the run completed";
    EXPECT_EQ(scenes[0].objects[1].faces, 24);
}

// The unit is the text after the number in the label. The minimum is also the value a new window
// starts with, which the test's first step relies on.
struct SliderCase {
    const char* slider;
    const char* label;
    const char* unit;
    int minimum, maximum;
};

class ToolWindowSliders : public ToolWindowUnderInput, public testing::WithParamInterface<SliderCase> {};

TEST_P(ToolWindowSliders, TrackClickAndKeysStepTheValueAndItsLabelFollows) {
    const SliderCase& c = GetParam();
    Open(MeshOption(CubeFile()));
    const auto expect = [&](int value) {
        const std::string text = std::to_string(value) + c.unit;
        // Waits for the label to catch up with the input, then compares the slider's own value, so
        // both have to agree.
        EXPECT_TRUE(drive::WaitUntil([&] { return CaptionOf(c.label) == text; }, 2000))
            << CaptionOf(c.label) << " instead of " << text;
        EXPECT_EQ(drive::SliderValue(Control(c.slider)), value);
    };
    StepUpByTrack(c.slider);
    expect(c.minimum + 1);
    struct KeyStep {
        WORD key;
        int value;
    };
    // For passes, which the click has set to 2, the keys give 10, 9, 1, 2, 1 and 1. The last Down
    // is pressed at the minimum and must not go below it.
    for (const KeyStep& step :
         {KeyStep{VK_END, c.maximum}, KeyStep{VK_DOWN, c.maximum - 1}, KeyStep{VK_HOME, c.minimum},
          KeyStep{VK_UP, c.minimum + 1}, KeyStep{VK_DOWN, c.minimum}, KeyStep{VK_DOWN, c.minimum}}) {
        SCOPED_TRACE(testing::Message() << "key " << step.key);
        ASSERT_TRUE(drive::PressKey(tool, step.key));
        expect(step.value);
    }
}

INSTANTIATE_TEST_SUITE_P(PassesAndTension, ToolWindowSliders,
                         testing::Values(SliderCase{"passes", "lpasses", "", 1, 10},
                                         SliderCase{"smooth", "lsmooth", "%", 0, 100}),
                         [](const auto& info) { return std::string(info.param.slider); });

TEST_F(ToolWindowUnderInput, TwoLeftClicksShowOneWindowThatTheUnloadDestroysOnce) {
    Open(MeshOption(CubeFile()), "getdata left left loop windows unload windows");
    ASSERT_TRUE(host->WaitForLines("left", 2));
    // Counted while the host is in its loop, after both clicks have been handled, so a second
    // window would still be open.
    EXPECT_EQ(host->WindowCount(kToolCaption), 1u);
    const HostRun run = host->Finish();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    for (const std::string& left : run.Lines("left")) EXPECT_EQ(FieldOf(left, "result"), "0") << left;
    EXPECT_EQ(run.Field("unload", "ok"), "1");
    const auto windows = run.Lines("windows");
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(FieldOf(windows[0], "open"), "Form1");
    EXPECT_EQ(FieldOf(windows[1], "open"), "");
    // The list names a form once for each destruction, so a window destroyed twice would read
    // "Form1 Form1".
    EXPECT_EQ(FieldOf(windows[1], "destroyed"), "Form1");
}

enum class CloseBy { CloseBox, DoubleClickOnPasses };

class ClosingTheIdleToolWindow : public ToolWindowUnderInput, public testing::WithParamInterface<CloseBy> {};

TEST_P(ClosingTheIdleToolWindow, DestroysItAndTheNextLeftClickOpensOneWithTheDefaults) {
    Open(MeshOption(CubeFile()), "getdata left loop left loop windows unload windows");
    // Three settings are moved off their defaults so that the check on the second window can tell
    // a fresh form from a kept one.
    Press(Control("ledquaddiv"));
    StepUpByTrack("passes");
    StepUpByTrack("smooth");
    ASSERT_TRUE(drive::WaitUntil([&] { return CaptionOf("lsmooth") == "1%"; }, 2000));
    EXPECT_EQ(CaptionOf("lpasses"), "2");
    EXPECT_FALSE(drive::LedLit(Control("ledquaddiv")));

    if (GetParam() == CloseBy::CloseBox) {
        const POINT closeBox = drive::CloseBoxOf(tool);
        // A negative x means that no close box was found.
        ASSERT_GE(closeBox.x, 0) << "no close box";
        drive::ClickAt(closeBox);
    } else {
        Sleep(GetDoubleClickTime() + 50);  // the track clicks must not pair with these
        drive::DoubleClickAt(drive::CentreOf(Control("lpasses")));
    }
    // The first window has to be gone before the loop ends, because the next step is the left
    // click that must open a new one.
    ASSERT_TRUE(host->WaitForNoWindow(kToolCaption));
    ASSERT_TRUE(host->EndLoop());
    tool = host->WaitForWindow(kToolCaption);
    ASSERT_NE(tool, nullptr) << "the second left click opens a new window";
    WaitForPaint();
    ExpectDefaults();
    const HostRun run = host->Finish();
    EXPECT_TRUE(run.boxes.empty());
    // Field reads the first windows line, printed before the unload: the second form is open and
    // the first already destroyed. The line after the unload lists both as destroyed.
    EXPECT_EQ(run.Field("windows", "open"), "Form1");
    EXPECT_EQ(run.Field("windows", "destroyed"), "Form1");
    EXPECT_EQ(FieldOf(run.Lines("windows").at(1), "destroyed"), "Form1 Form1");
}

INSTANTIATE_TEST_SUITE_P(BothWays, ClosingTheIdleToolWindow,
                         testing::Values(CloseBy::CloseBox, CloseBy::DoubleClickOnPasses), [](const auto& info) {
                             return info.param == CloseBy::CloseBox ? "CloseBox" : "DoubleClickOnPasses";
                         });

TEST_F(ToolWindowUnderInput, DraggingItsOwnSurfaceMovesTheWindow) {
    Open(MeshOption(CubeFile()));
    const RECT before = drive::ScreenRect(tool);
    // The same bare point that the layout test finds teal, so the drag starts on the window itself
    // and not on a control.
    const POINT from = drive::ScreenPoint(tool, 73, 90);
    drive::Drag(from, {from.x + 40, from.y + 30});
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::ScreenRect(tool).left != before.left; }, 2000));
    const RECT after = drive::ScreenRect(tool);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
    // A drag must not count as a press that starts a run.
    EXPECT_EQ(ReadToolState(tool), kIdle);
}

}  // namespace
