/*
 * Checks an LED label by rendering its window and sampling single pixels, and by sending it mouse
 * gestures. Every test gets a fresh panel and label from the fixture, so a light switched off in
 * one test does not carry over to another.
 */
#include "controls/LedLabel.h"

#include <gtest/gtest.h>

#include "tests/controls/ClickGestures.h"
#include "tests/controls/ControlHost.h"

namespace controls {
namespace {

using test::Rendering;

class LedLabelTest : public ::testing::Test {
protected:
    // ledquaddiv of the tool window.
    LedLabelTest()
        : led(LedLabel::Create(host.Handle(), {.instance = test::ThisModule(),
                                               .place = {.x = 4, .y = 28, .width = 65, .height = 17},
                                               .caption = "SubDivide",
                                               .onClick = [this] { ++clicks; }})) {}

    // Members are built in this order and destroyed in reverse. The label needs the panel's handle
    // as its parent and its callback writes to clicks, so both must come before it.
    test::HostWindow host;
    int clicks = 0;
    LedLabel led;
};

TEST_F(LedLabelTest, LitShowsTheBrightPictureAndUnlitTheDarkOne) {
    const COLORREF lit = Rendering(led.Handle()).At(6, 8);
    led.SetLit(false);
    EXPECT_FALSE(led.Lit());
    const COLORREF unlit = Rendering(led.Handle()).At(6, 8);
    EXPECT_GT(GetRValue(lit), 200);
    EXPECT_LT(GetRValue(unlit), 160);
    EXPECT_GT(GetRValue(lit), GetGValue(lit) + 60) << "red";
    EXPECT_GT(GetRValue(unlit), GetGValue(unlit) + 60) << "red";
}

TEST_F(LedLabelTest, TheLedIsCentredVerticallyAtTheLeft) {
    const Rendering picture(led.Handle());
    // 13 rows in 17: rows 2 to 14.
    EXPECT_EQ(picture.At(6, 1), test::kTeal);
    EXPECT_NE(picture.At(6, 3), test::kTeal);
    EXPECT_NE(picture.At(6, 13), test::kTeal);
    EXPECT_EQ(picture.At(6, 15), test::kTeal);
    EXPECT_NE(picture.At(1, 8), test::kTeal);
}

TEST_F(LedLabelTest, TheCaptionStartsAtColumnFifteen) {
    const Rendering picture(led.Handle());
    // The width stands for "no caption found" and fails the upper bound below. The search starts
    // at column 12 so that the LED's own pixels are not taken for text.
    int first = picture.Width();
    for (int x = 12; x < picture.Width() && first == picture.Width(); ++x)
        for (int y = 0; y < picture.Height(); ++y)
            if (picture.At(x, y) != test::kTeal) first = x;
    EXPECT_GE(first, LedLabel::kCaptionLeft);
    EXPECT_LE(first, LedLabel::kCaptionLeft + 2);
}

// On the LED and on the caption alike; the owner decides what a click means.
TEST_F(LedLabelTest, ClicksLikeAButtonAndLeavesTheLightToItsOwner) {
    test::ExpectClicksOfEveryGesture(led.Handle(), clicks);
    EXPECT_TRUE(led.Lit());
}

}  // namespace
}  // namespace controls
