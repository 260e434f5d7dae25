// The window driver against a window of this program that records what it
// gets: real input arrives where and as the driver says, readers read what
// the window answers, screenshots show what is on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "host/drive/ControlState.h"
#include "host/drive/KeyInput.h"
#include "host/drive/MouseInput.h"
#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "tests/wine/FixtureWindow.h"
#include "tests/wine/ScreenshotFiles.h"

namespace {

using drive::Rgb;

// A COLORREF holds red in its lowest byte, so the macros take the channels out in the order Rgb
// lists them.
Rgb RgbOf(COLORREF colour) { return {GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

// Tests share one fixture window, which records the messages it gets. Each test sends input
// through the driver and then waits for the record to show it, because real input arrives some
// time after the call that made it.
class DriverTest : public testing::Test {
protected:
    // Empties the shared window's record, so that input from an earlier test is not counted in
    // this one.
    void SetUp() override { fixture.Reset(); }

    // Waits for `count` messages of that kind to `window`; returns them.
    std::vector<SeenMessage> WaitFor(HWND window, UINT message, size_t count = 1) {
        std::vector<SeenMessage> found;
        // The result of the wait is not used: at the deadline of 2000 ms the caller gets whatever
        // was found, perhaps nothing, and its own size check reports the failure.
        drive::WaitUntil(
            [&] {
                // Each poll reads the whole record again, so the list has to start empty or
                // earlier matches would be counted twice.
                found.clear();
                for (const SeenMessage& seen : fixture.Seen())
                    if (seen.window == window && seen.message == message) found.push_back(seen);
                return found.size() >= count;
            },
            2000);
        return found;
    }

    FixtureWindow& fixture = FixtureWindow::Instance();
};

TEST_F(DriverTest, FindsTopLevelWindowsByCaptionAndProcessAndControlsByName) {
    EXPECT_EQ(drive::FindTopLevelWindow(FixtureWindow::kCaption), fixture.top());
    EXPECT_EQ(drive::FindTopLevelWindow(FixtureWindow::kCaption, GetCurrentProcessId()), fixture.top());
    // Another process id must hide the window although its caption matches.
    EXPECT_EQ(drive::FindTopLevelWindow(FixtureWindow::kCaption, GetCurrentProcessId() + 4), nullptr);
    // The caption searched for has a space at its end.
    EXPECT_EQ(drive::FindTopLevelWindow("drive fixture "), nullptr) << "the caption must match exactly";
    EXPECT_EQ(drive::TopLevelWindows(FixtureWindow::kCaption).size(), 1u);
    EXPECT_EQ(drive::FindControl(fixture.top(), "target"), fixture.target());
    EXPECT_EQ(drive::FindControl(fixture.top(), "absent"), nullptr);
}

// Expected positions are worked out from the client area's corner on the screen, so the test holds
// wherever the window stands and however thick its frame is.
TEST_F(DriverTest, PlacesControlsOnTheScreen) {
    const RECT client = drive::ClientScreenRect(fixture.top());
    const RECT target = drive::ScreenRect(fixture.target());
    EXPECT_EQ(target.left - client.left, FixtureWindow::kTargetPlace.left);
    EXPECT_EQ(target.top - client.top, FixtureWindow::kTargetPlace.top);
    EXPECT_EQ(target.right - target.left, 100);
    const POINT point = drive::ScreenPoint(fixture.target(), 5, 7);
    EXPECT_EQ(point.x, target.left + 5);
    EXPECT_EQ(point.y, target.top + 7);
    const POINT centre = drive::CentreOf(fixture.target());
    // The target is 100 pixels wide, so its centre is 50 from the left edge.
    EXPECT_EQ(centre.x, target.left + 50);
    EXPECT_EQ(centre.y, target.top + 25);
}

TEST_F(DriverTest, ClicksArriveAtTheControlPoint) {
    struct Case {
        const char* label;
        drive::Button button;
        UINT down, up;
    };
    // The record is emptied for each button, so the second round cannot pass on the first round's
    // messages.
    for (const Case& c : {Case{"left", drive::Button::Left, WM_LBUTTONDOWN, WM_LBUTTONUP},
                          Case{"right", drive::Button::Right, WM_RBUTTONDOWN, WM_RBUTTONUP}}) {
        SCOPED_TRACE(c.label);
        fixture.Reset();
        drive::ClickAt(drive::ScreenPoint(fixture.target(), 5, 7), c.button);
        const auto downs = WaitFor(fixture.target(), c.down);
        const auto ups = WaitFor(fixture.target(), c.up);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        // The message carries client coordinates: the driver turned (5, 7) into a screen point,
        // and the system turned it back for the control.
        EXPECT_EQ(downs[0].at.x, 5);
        EXPECT_EQ(downs[0].at.y, 7);
        EXPECT_EQ(ups[0].at.x, 5);
    }
}

// In a double click the system replaces the second WM_LBUTTONDOWN with WM_LBUTTONDBLCLK. One
// message of each kind is therefore right, and two plain presses would mean that the clicks were
// not paired.
TEST_F(DriverTest, DoubleClickIsOneDoubleClickMessage) {
    // Far from the last test's clicks, so that no earlier click pairs with these.
    Sleep(GetDoubleClickTime() + 50);
    drive::DoubleClickAt(drive::ScreenPoint(fixture.target(), 60, 20));
    const auto doubles = WaitFor(fixture.target(), WM_LBUTTONDBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].at.x, 60);
    EXPECT_EQ(WaitFor(fixture.target(), WM_LBUTTONDOWN).size(), 1u) << "the first click";
}

TEST_F(DriverTest, DragPressesMovesWithTheButtonHeldAndReleasesAtTheEnd) {
    const POINT from = drive::ScreenPoint(fixture.target(), 10, 10);
    const POINT to = drive::ScreenPoint(fixture.target(), 90, 40);
    drive::Drag(from, to, 8);
    // Waiting for the release first matters: input arrives in order, so once the release is
    // recorded, the moves before it are too. The wait for moves below would otherwise return at
    // the first one.
    const auto ups = WaitFor(fixture.target(), WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].at.x, 90);
    EXPECT_EQ(ups[0].at.y, 40);
    const auto moves = WaitFor(fixture.target(), WM_MOUSEMOVE);
    const auto held =
        std::count_if(moves.begin(), moves.end(), [](const SeenMessage& m) { return (m.wParam & MK_LBUTTON) != 0; });
    // A lower bound, since the system may merge mouse moves that wait in the queue into one.
    EXPECT_GE(held, 4) << "moves between press and release";
}

TEST_F(DriverTest, PostedClickArrivesWithoutMovingThePointer) {
    // Puts the pointer in a known place away from the click, so that any movement caused by the
    // click would show.
    drive::MoveMouse({5, 5});
    // The point is in the control's client coordinates, unlike the screen points that the real
    // clicks take.
    drive::PostClick(fixture.target(), {33, 44});
    const auto downs = WaitFor(fixture.target(), WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].at.x, 33);
    EXPECT_EQ(downs[0].at.y, 44);
    EXPECT_EQ(WaitFor(fixture.target(), WM_LBUTTONUP).size(), 1u);
    POINT pointer{};
    GetCursorPos(&pointer);
    EXPECT_EQ(pointer.x, 5);
}

// A key to press and whether its message must carry the extended-key flag.
struct KeyCase {
    const char* label;
    WORD key;
    bool extended;  // arrives as the navigation block's key, not the number pad's
};

class DriverKeys : public DriverTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DriverKeys, ReachTheFocusOfTheForegroundWindow) {
    const KeyCase& c = GetParam();
    // Stops here if the driver could not deliver the key, since the messages checked below would
    // then never come.
    ASSERT_TRUE(drive::PressKey(fixture.top(), c.key));
    EXPECT_EQ(GetForegroundWindow(), fixture.top());
    const auto downs = WaitFor(fixture.top(), WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, c.key);
    // Bit 24 of lParam is the extended-key flag. For Home, a value of 0x01470001 shifted right by
    // 24 gives 1, while the number pad's key with the same scan code leaves the bit clear.
    EXPECT_EQ((downs[0].lParam >> 24 & 1) != 0, c.extended);
    EXPECT_EQ(WaitFor(fixture.top(), WM_KEYUP).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(NavigationKeys, DriverKeys,
                         testing::Values(KeyCase{"Escape", VK_ESCAPE, false}, KeyCase{"Home", VK_HOME, true},
                                         KeyCase{"End", VK_END, true}, KeyCase{"Up", VK_UP, true},
                                         KeyCase{"Down", VK_DOWN, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The values come from the fixture window's own answers to the state messages. Lit is checked on
// the target and unlit on the top window, so a reader that gave the same answer for both would
// fail.
TEST_F(DriverTest, ReadsVisibilityCaptionAndTheStateMessages) {
    EXPECT_TRUE(drive::IsShown(fixture.target()));
    EXPECT_TRUE(drive::IsShown(fixture.top()));
    EXPECT_EQ(drive::Caption(fixture.target()), "Target caption");
    EXPECT_EQ(drive::Caption(fixture.top()), FixtureWindow::kCaption);
    EXPECT_EQ(drive::SliderValue(fixture.target()), FixtureWindow::kSliderValue);
    EXPECT_EQ(drive::MeterPosition(fixture.target()), FixtureWindow::kMeterPosition);
    EXPECT_TRUE(drive::LedLit(fixture.target()));
    EXPECT_FALSE(drive::LedLit(fixture.top()));
    // A null window gives an empty caption, not an error.
    EXPECT_EQ(drive::Caption(nullptr), "");
}

// The owned window must lie outside the main window's frame; otherwise the first capture would
// cover that point too and the two captures could not be told apart.
TEST_F(DriverTest, ScreenshotShowsTheWindowAndOnRequestTheWindowsItOwns) {
    const RECT ownedPlace{1000, 500, 1040, 530};
    fixture.ShowOwned(ownedPlace);
    const POINT inTarget = drive::CentreOf(fixture.target());
    const POINT onBackground = drive::ScreenPoint(fixture.top(), 5, 5);
    const POINT inOwned{1020, 515};

    const drive::Screenshot alone = drive::CaptureWindow(fixture.top());
    const RECT frame = drive::ScreenRect(fixture.top());
    EXPECT_TRUE(EqualRect(&alone.area, &frame));
    EXPECT_EQ(alone.image.width, frame.right - frame.left);
    // At takes a screen point, not a position in the image, so the same points serve for both
    // captures although their areas differ.
    EXPECT_EQ(alone.At(inTarget), RgbOf(FixtureWindow::kTargetColour));
    EXPECT_EQ(alone.At(onBackground), RgbOf(FixtureWindow::kBackground));
    EXPECT_FALSE(PtInRect(&alone.area, inOwned));

    const drive::Screenshot withOwned = drive::CaptureWindow(fixture.top(), true);
    // Stops the test if the area does not reach the owned window, before a pixel is read there.
    ASSERT_TRUE(PtInRect(&withOwned.area, inOwned));
    EXPECT_EQ(withOwned.At(inOwned), RgbOf(FixtureWindow::kOwnedColour));
    EXPECT_EQ(withOwned.At(inTarget), RgbOf(FixtureWindow::kTargetColour));
    // The area grows to enclose both windows: its left edge is still the main frame's, and its
    // bottom edge is now the owned window's, 530.
    EXPECT_EQ(withOwned.area.left, frame.left);
    EXPECT_EQ(withOwned.area.bottom, ownedPlace.bottom);
}

TEST(Wait, ReturnsAsSoonAsTheConditionHoldsAndFalseAtTheDeadline) {
    int polls = 0;
    // The condition turns true on the third poll, and the count of 3 shows that it is not asked
    // again afterwards.
    EXPECT_TRUE(drive::WaitUntil([&] { return ++polls == 3; }, 2000));
    EXPECT_EQ(polls, 3);
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(drive::WaitUntil([] { return false; }, 100));
    // Only the lower bound is checked, because a busy machine can make the wait last longer than
    // 100 ms.
    EXPECT_GE(GetTickCount64() - start, 100u);
}

}  // namespace
