/*
 * Tests the slider's arithmetic without a window: the mapping between values and thumb rows, hit
 * testing, tick choice, and steps by key or track press. The parameterised tests hold for every
 * layout in the table, while the others pin exact results for one layout each. Rows count
 * downwards, so a larger value has a smaller or equal row.
 */
#include "controls/SliderLogic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TestName.h"

namespace controls {
namespace {

struct LayoutCase {
    const char* name;
    int minimum, maximum, height;
};

// The tool window's two sliders, a range with rows to spare, and one with
// many more values than rows.
const LayoutCase kLayouts[] = {
    {"passes 1..10", 1, 10, 85},
    {"tension 0..100", 0, 100, 85},
    {"0..10, tall", 0, 10, 200},
    {"-500..500", -500, 500, 85},
};

class SliderLayoutTest : public ::testing::TestWithParam<LayoutCase> {
protected:
    // Only the height varies between layouts; the width of 29 plays no part in the row arithmetic
    // these tests check.
    SliderLayout layout{GetParam().minimum, GetParam().maximum, 29, GetParam().height};
    // The thumb's lowest top row, where its last row still leaves the bottom margin free.
    int BottomTop() const { return GetParam().height - SliderLayout::kMargin - SliderLayout::kThumbHeight; }
};

TEST_P(SliderLayoutTest, MaximumAtTheTopMinimumAtTheBottom) {
    EXPECT_EQ(layout.ThumbTop(layout.Maximum()), SliderLayout::kMargin);
    EXPECT_EQ(layout.ThumbTop(layout.Minimum()), BottomTop());
    // Neighbouring values may share a row, as they must for -500..500, which puts 1001 values on
    // fewer than 85 rows. Hence the comparison allows equality.
    for (int v = layout.Minimum(); v < layout.Maximum(); ++v)
        ASSERT_GE(layout.ThumbTop(v), layout.ThumbTop(v + 1)) << v;
}

TEST_P(SliderLayoutTest, ValueAtUndoesThumbTop) {
    // With at least one row of travel per step, each value has a row of its own and must come back
    // exactly. Otherwise several values share a row, and only the row has to survive the round
    // trip.
    const bool rowPerValue = BottomTop() - SliderLayout::kMargin >= layout.Maximum() - layout.Minimum();
    for (int v = layout.Minimum(); v <= layout.Maximum(); ++v) {
        SCOPED_TRACE(v);
        const int top = layout.ThumbTop(v);
        EXPECT_EQ(layout.ThumbTop(layout.ValueAt(top)), top);
        if (rowPerValue) {
            EXPECT_EQ(layout.ValueAt(top), v);
        }
    }
}

TEST_P(SliderLayoutTest, ValueAtClampsRowsBeyondTheTravel) {
    EXPECT_EQ(layout.ValueAt(SliderLayout::kMargin - 40), layout.Maximum());
    EXPECT_EQ(layout.ValueAt(BottomTop() + 40), layout.Minimum());
}

TEST_P(SliderLayoutTest, HitTestSplitsAtTheThumbsRows) {
    // The middle value leaves track on both sides of the thumb; for 1..10 integer division gives
    // 5.
    const int value = (layout.Minimum() + layout.Maximum()) / 2;
    const int top = layout.ThumbTop(value);
    EXPECT_EQ(layout.HitTest(top - 1, value), SliderHit::TrackAbove);
    EXPECT_EQ(layout.HitTest(top, value), SliderHit::Thumb);
    // The thumb owns the rows from top to top + kThumbHeight - 1, so the row after that already
    // belongs to the track below.
    EXPECT_EQ(layout.HitTest(top + SliderLayout::kThumbHeight - 1, value), SliderHit::Thumb);
    EXPECT_EQ(layout.HitTest(top + SliderLayout::kThumbHeight, value), SliderHit::TrackBelow);
}

TEST_P(SliderLayoutTest, TicksSpanTheRangeWithRoomBetween) {
    const std::vector<int> ticks = layout.TickValues();
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks.front(), layout.Minimum());
    EXPECT_EQ(ticks.back(), layout.Maximum());
    // Ticks ascend in value and so move up the control, which makes the previous tick's row the
    // larger one. The difference covers one tick's height plus at least two free rows.
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(layout.ThumbTop(ticks[i - 1]) - layout.ThumbTop(ticks[i]), SliderLayout::kTickHeight + 2) << i;
}

INSTANTIATE_TEST_SUITE_P(Layouts, SliderLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST(SliderTicks, OneTickPerStepWhereRoomAllows) {
    EXPECT_EQ(SliderLayout(1, 10, 29, 85).TickValues(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(SliderTicks, RoundIncrementWhereStepsAreTooDense) {
    EXPECT_EQ(SliderLayout(0, 100, 29, 85).TickValues(),
              (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(SliderTicks, TheTopEndDisplacesAGridTickTooCloseToIt) {
    // 4 rows per value: every second value; 6 would sit 4 rows below 7.
    EXPECT_EQ(SliderLayout(0, 7, 29, 40).TickValues(), (std::vector<int>{0, 2, 4, 7}));
}

TEST(SliderTicks, EmptyRangeHasOneTick) { EXPECT_EQ(SliderLayout(3, 3, 29, 85).TickValues(), std::vector<int>{3}); }

TEST(SliderLayout, EmptyRangeSitsAtTheBottomAndMapsBack) {
    const SliderLayout layout(3, 3, 29, 85);
    // With no steps in the range there is nothing to divide the travel by, so the thumb rests at
    // the bottom and any row maps to 3.
    EXPECT_EQ(layout.ThumbTop(3), 85 - SliderLayout::kMargin - SliderLayout::kThumbHeight);
    EXPECT_EQ(layout.ValueAt(0), 3);
    EXPECT_EQ(layout.ValueAt(100), 3);
}

TEST(SliderLayout, MaximumBelowMinimumIsTheMinimum) {
    // The reversed range 5..2 collapses to 5..5, so clamping 9 gives 5.
    const SliderLayout layout(5, 2, 29, 85);
    EXPECT_EQ(layout.Maximum(), 5);
    EXPECT_EQ(layout.Clamp(9), 5);
}

TEST(SliderLayout, ThumbAndTicksAreCentredAcrossTheWidth) {
    const SliderLayout layout(1, 10, 29, 85);
    EXPECT_EQ(layout.ThumbLeft(), 10);
    // Both rulers lie the same distance from the thumb and inside the control.
    EXPECT_EQ(layout.ThumbLeft() - (layout.LeftTickX() + SliderLayout::kTickWidth),
              layout.RightTickX() - (layout.ThumbLeft() + SliderLayout::kThumbWidth));
    EXPECT_GE(layout.LeftTickX(), 0);
    EXPECT_LE(layout.RightTickX() + SliderLayout::kTickWidth, 29);
    // A tick's middle row is level with the thumb's middle, to half a row.
    const int thumbMiddle2 = 2 * layout.ThumbTop(4) + SliderLayout::kThumbHeight;
    // Both middles are doubled to keep half rows in integers; a difference of 1 therefore means
    // half a row.
    const int tickMiddle2 = 2 * layout.TickTop(4) + SliderLayout::kTickHeight;
    EXPECT_LE(std::abs(thumbMiddle2 - tickMiddle2), 1);
}

struct StepCase {
    const char* name;
    int value;
    SliderKey key;
    int expected;
};

const StepCase kKeyCases[] = {
    {"Up steps towards the maximum", 5, SliderKey::Up, 6}, {"Down steps towards the minimum", 5, SliderKey::Down, 4},
    {"Home jumps to the minimum", 5, SliderKey::Home, 1},  {"End jumps to the maximum", 5, SliderKey::End, 10},
    {"Up stops at the maximum", 10, SliderKey::Up, 10},    {"Down stops at the minimum", 1, SliderKey::Down, 1},
};

TEST(SliderKeys, StepOneOrJumpToAnEndAndStopAtTheEnds) {
    const SliderLayout layout(1, 10, 29, 85);
    for (const StepCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.AfterKey(c.key, c.value), c.expected);
    }
}

TEST(SliderStep, StepsOneTowardsThePressedSideAndStopsAtTheEnds) {
    const SliderLayout layout(1, 10, 29, 85);
    // Above the thumb lie the larger values, so a press there steps up from 3 to 4.
    EXPECT_EQ(layout.StepToward(SliderHit::TrackAbove, 3), 4);
    EXPECT_EQ(layout.StepToward(SliderHit::TrackBelow, 3), 2);
    EXPECT_EQ(layout.StepToward(SliderHit::Thumb, 3), 3);
    EXPECT_EQ(layout.StepToward(SliderHit::TrackAbove, 10), 10);
    EXPECT_EQ(layout.StepToward(SliderHit::TrackBelow, 1), 1);
}

TEST(SliderStep, FullIntRangeNeitherOverflowsNorLosesTheEnds) {
    // This range spans 4294967295 steps, more than an int can hold. Subtracting the ends as ints,
    // or adding 1 to INT_MAX before clamping, would overflow.
    const SliderLayout layout(INT_MIN, INT_MAX, 29, 85);
    EXPECT_EQ(layout.StepToward(SliderHit::TrackAbove, INT_MAX), INT_MAX);
    EXPECT_EQ(layout.StepToward(SliderHit::TrackBelow, INT_MIN), INT_MIN);
    EXPECT_EQ(layout.ThumbTop(INT_MAX), SliderLayout::kMargin);
    EXPECT_EQ(layout.ValueAt(SliderLayout::kMargin), INT_MAX);
    EXPECT_EQ(layout.ValueAt(85 - SliderLayout::kMargin - SliderLayout::kThumbHeight), INT_MIN);
}

}  // namespace
}  // namespace controls
