// The help window in the test host: one window whichever way it is asked
// for, its text scrolling in its scroll box, and what it looks like.
#include <gtest/gtest.h>

#include <windows.h>

#include "host/drive/ControlState.h"
#include "host/drive/MouseInput.h"
#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "tests/wine/ExtensionWindows.h"
#include "tests/wine/ScreenshotFiles.h"

namespace {

constexpr drive::Rgb kTextPanel{248, 240, 192};

// Each loop step holds the host still for the test: the first while the button opens the window,
// the second while it is measured and captured. The two "windows" steps then list what is open
// before and after the unload.
TEST(HelpWindow, HelpButtonAndRightClickShowOneLaidOutWindowThatTheUnloadCloses) {
    ExtensionWindows host("", "getdata left loop right loop windows unload windows");
    HWND tool = host.WaitForWindow(kToolCaption);
    ASSERT_NE(tool, nullptr);
    Press(drive::FindControl(tool, "TransparentButton1"));
    HWND help = host.WaitForWindow(kHelpCaption);
    ASSERT_NE(help, nullptr) << "\"?\" opens the help window";
    ASSERT_TRUE(host.EndLoop());
    ASSERT_TRUE(host.WaitForLines("right", 1));
    // The step's line is already printed; the pause gives a second window time to appear, so that
    // a count of one means something.
    Sleep(300);
    EXPECT_EQ(host.WindowCount(kHelpCaption), 1u);
    EXPECT_EQ(drive::FindTopLevelWindow(kHelpCaption, host.processId()), help);
    const RECT frame = drive::ScreenRect(help);
    EXPECT_EQ(frame.right - frame.left, 392);
    EXPECT_EQ(frame.bottom - frame.top, 480);

    // The picture has to stop changing before it is captured, or the colour sampled below could
    // come from a half-painted window.
    EXPECT_TRUE(drive::WaitForSteadyPicture(help, 200, 5000));
    const drive::Screenshot shot = drive::CaptureWindow(help);
    EXPECT_TRUE(KeepScreenshot(shot, "help-window.png"));
    HWND text = drive::FindControl(help, "Panel1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(shot.At(drive::ScreenPoint(text, 352, 300)), kTextPanel) << "right of the text lines";
    EXPECT_EQ(drive::Caption(drive::FindControl(help, "Label3")), "Controls");

    const HostRun run = host.Finish();
    EXPECT_TRUE(run.boxes.empty());
    const auto windows = run.Lines("windows");
    ASSERT_EQ(windows.size(), 2u);
    // The first and last match coincide when the name occurs once, but also when it is absent, as
    // both are then npos. The next check rules that out.
    EXPECT_EQ(FieldOf(windows[0], "open").find("Form2"), FieldOf(windows[0], "open").rfind("Form2"))
        << FieldOf(windows[0], "open");
    EXPECT_NE(FieldOf(windows[0], "open").find("Form2"), std::string::npos);
    EXPECT_EQ(FieldOf(windows[1], "open"), "");
}

TEST(HelpWindow, TextScrollsTenPixelsAStepFromTheTop) {
    ExtensionWindows host("", "getdata right loop");
    HWND help = host.WaitForWindow(kHelpCaption);
    ASSERT_NE(help, nullptr);
    HWND box = drive::FindControl(help, "ScrollBox1");
    HWND text = drive::FindControl(help, "Panel1");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(text, nullptr);
    const RECT boxClient = drive::ClientScreenRect(box);
    EXPECT_EQ(drive::ScreenRect(text).top, boxClient.top) << "a new window starts at the top";

    // The down arrow at the foot of the box's vertical scroll bar.
    const RECT boxFrame = drive::ScreenRect(box);
    // The bar lies between the client area's right edge and the frame's, and the arrow's middle is
    // half its height above the foot. With edges at 380 and 397, a foot at 460 and an arrow 17
    // high, the click goes to (388, 452).
    const POINT downArrow{(boxClient.right + boxFrame.right) / 2, boxFrame.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
    drive::ClickAt(downArrow);
    // Waits for any movement and leaves the distance to the next check, so a wrong step shows up
    // as a number, not as a timeout. Scrolling down moves the text up, hence the minus.
    ASSERT_TRUE(drive::WaitUntil([&] { return drive::ScreenRect(text).top != boxClient.top; }, 2000));
    EXPECT_EQ(drive::ScreenRect(text).top, boxClient.top - 10);
    host.Finish();
}

}  // namespace
