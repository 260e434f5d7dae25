/*
 * Drives real caption buttons on a host window with mouse messages and checks the clicks they
 * report and the pixels they draw. Each test builds its arguments, passes them to Make, which
 * wires the button to the fixture's click count, and then takes Rendering snapshots before and
 * after a change of state. A snapshot shows the state at the moment it is taken, so the order of
 * messages and snapshots is part of each test.
 */
#include "controls/CaptionButton.h"

#include <gtest/gtest.h>

#include "controls/MeterSegments.h"
#include "controls/SegmentedMeter.h"
#include "resources/pictures/PictureIds.h"
#include "tests/controls/ClickGestures.h"
#include "tests/controls/ControlHost.h"

namespace controls {
namespace {

using test::Rendering;
using test::SendMouse;

class CaptionButtonTest : public ::testing::Test {
protected:
    // Overwrites instance and onClick whatever the caller put there, so the argument builders
    // leave both out. The handler captures this and counts into clicks. Several tests keep just
    // the HWND of the returned temporary, so they rely on the window outliving the CaptionButton
    // object.
    CaptionButton Make(CaptionButton::CreateArgs args) {
        args.instance = test::ThisModule();
        args.onClick = [this] { ++clicks; };
        return CaptionButton::Create(host.Handle(), args);
    }

    test::HostWindow host;
    int clicks = 0;
};

// btncancel of the tool window: a picture with a caption, no frame.
CaptionButton::CreateArgs CancelButton() {
    return {.place = {.x = 10, .y = 10, .width = 53, .height = 20},
            .caption = "Cancel",
            .font = {.height = 11, .bold = true},
            .textColour = RGB(255, 255, 0),
            .pictureId = PICTURE_CANCEL_BUTTON};
}

CaptionButton::CreateArgs HelpButton() {
    return {.place = {.x = 10, .y = 40, .width = 17, .height = 21},
            .caption = "?",
            .font = {.height = 16, .bold = true},
            .frame = FrameMode::Hover};
}

TEST_F(CaptionButtonTest, ClicksOnlyOnAReleaseOverTheButtonAfterAPressOnIt) {
    // clicks goes by reference: the helper reads it before and after each gesture, while the
    // handler set in Make changes it.
    test::ExpectClicksOfEveryGesture(Make(CancelButton()).Handle(), clicks);
}

TEST_F(CaptionButtonTest, ClickRunsTheHandlerWhileHidden) {
    CaptionButton::CreateArgs args = CancelButton();
    args.place.visible = false;
    const CaptionButton button = Make(args);
    // Click is called directly, without a mouse message, so the hidden window needs no pointer
    // over it.
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CaptionButtonTest, PressedDrawsPictureAndCaptionOnePixelRightAndDown) {
    const HWND button = Make(CancelButton()).Handle();
    const Rendering released(button);
    SendMouse(button, WM_LBUTTONDOWN, 20, 10);
    const Rendering pressed(button);
    SendMouse(button, WM_LBUTTONUP, 20, 10);
    int differing = 0;
    // The last row and column are left out because their shifted partners would lie outside the
    // rendering. For the 53 x 20 button x runs to 51 and y to 18, compared with pressed pixels up
    // to (52, 19).
    for (int y = 0; y + 1 < released.Height(); ++y) {
        for (int x = 0; x + 1 < released.Width(); ++x) {
            ASSERT_EQ(pressed.At(x + 1, y + 1), released.At(x, y)) << x << ", " << y;
            // Counts the pixels that change in place. A button of one flat colour would pass the
            // shifted comparison without moving at all, and the check after the loop rules that
            // out.
            differing += pressed.At(x, y) != released.At(x, y);
        }
    }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(Rendering(button).At(25, 10), released.At(25, 10)) << "released again";
}

TEST_F(CaptionButtonTest, ThePictureIsCentredAndTheCaptionTakesItsColour) {
    const CaptionButton button = Make(CancelButton());
    const Rendering cancel(button.Handle());
    // The 50-pixel picture leaves one column of the teal on the left.
    EXPECT_EQ(cancel.At(0, 10), test::kTeal);
    // A point left of the caption, on the picture's face. Red and blue must each exceed green by
    // more than 40, which the teal background, with no red, cannot satisfy.
    const COLORREF face = cancel.At(4, 10);
    EXPECT_GT(GetRValue(face), GetGValue(face) + 40);
    EXPECT_GT(GetBValue(face), GetGValue(face) + 40);
    const auto count = [](const Rendering& r, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) n += r.At(x, y) == colour;
        return n;
    };
    // Only exact matches of the text colour are counted, so yellow must be present before the
    // change and gone entirely after it.
    EXPECT_GT(count(cancel, RGB(255, 255, 0)), 0);
    button.SetTextColour(RGB(0, 255, 0));
    const Rendering green(button.Handle());
    EXPECT_EQ(count(green, RGB(255, 255, 0)), 0);
    EXPECT_GT(count(green, RGB(0, 255, 0)), 0);
}

TEST_F(CaptionButtonTest, WhatLiesBelowShowsThrough) {
    // A lit meter under part of a captionless button, like the
    // thermometer under Melt.
    const SegmentedMeter meter = SegmentedMeter::Create(
        host.Handle(),
        {.instance = test::ThisModule(), .place = {.x = 100, .y = 100, .width = 13, .height = 93}, .position = 100});
    ASSERT_NE(meter.Handle(), nullptr);
    const CaptionButton button = Make({.place = {.x = 90, .y = 150, .width = 40, .height = 20}});
    // Puts the button above its sibling, the meter, whatever order creation gave them; the flags
    // leave its place and size alone.
    SetWindowPos(button.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Button pixel (15, 1) lies over meter pixel (5, 51), inside segment 4.
    const SegmentRows rows = SegmentRowsOf(4, 93);
    // Checks the premise first: if the segment layout changes so that row 51 falls in a gap, the
    // test stops here instead of blaming the button for the colour.
    ASSERT_TRUE(rows.top <= 51 && 51 < rows.bottom);
    const Rendering picture(button.Handle());
    EXPECT_EQ(picture.At(15, 1), SegmentedMeter::kLit) << "the meter below";
    // Column 2 is x = 92 in the host and column 35 is x = 125, on either side of the meter, which
    // spans 100 to 112.
    EXPECT_EQ(picture.At(2, 1), test::kTeal) << "the parent's background";
    EXPECT_EQ(picture.At(35, 1), test::kTeal);
}

TEST_F(CaptionButtonTest, AHoverFrameIsRaisedOverAndSunkenWhilePressed) {
    const HWND help = Make(HelpButton()).Handle();
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    struct Edges {
        COLORREF top, bottom;
    };
    // Renders anew on every call and samples column 8, near the middle of the 17-pixel width, in
    // the first and last rows. A raised edge is light above and shadowed below; a sunken one is
    // the reverse.
    const auto edges = [&] {
        const Rendering r(help);
        return Edges{r.At(8, 0), r.At(8, r.Height() - 1)};
    };
    const auto expect = [&](const char* state, Edges e, COLORREF top, COLORREF bottom) {
        EXPECT_EQ(e.top, top) << state;
        EXPECT_EQ(e.bottom, bottom) << state;
    };
    // The steps build on each other: every message moves the button on from the state that the
    // previous check confirmed.
    expect("away", edges(), test::kTeal, test::kTeal);
    SendMouse(help, WM_MOUSEMOVE, 8, 10);
    expect("over", edges(), light, shadow);
    SendMouse(help, WM_LBUTTONDOWN, 8, 10);
    expect("pressed", edges(), shadow, light);
    SendMouse(help, WM_LBUTTONUP, 8, 10);
    expect("released over", edges(), light, shadow);
    // Sent directly, so the test need not wait for the system to notice that the pointer has gone.
    SendMessageA(help, WM_MOUSELEAVE, 0, 0);
    expect("left", edges(), test::kTeal, test::kTeal);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CaptionButtonTest, WithoutAFrameHoveringDrawsNone) {
    const HWND melt = Make({.place = {.x = 10, .y = 80, .width = 77, .height = 28},
                            .caption = "Melt",
                            .font = {.height = 15, .bold = true}})
                          .Handle();
    // No frame mode is given here, so this covers the default. The two sampled points lie on the
    // top and left edges, where a frame would show.
    SendMouse(melt, WM_MOUSEMOVE, 30, 14);
    const Rendering over(melt);
    EXPECT_EQ(over.At(30, 0), test::kTeal);
    EXPECT_EQ(over.At(0, 14), test::kTeal);
}

}  // namespace
}  // namespace controls
