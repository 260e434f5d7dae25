#include "controls/VerticalSlider.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls/SliderLogic.h"
#include "tests/controls/ControlHost.h"

namespace controls {
namespace {

using test::SendMouse;

// The passes slider of the tool window: 1 to 10, 29 x 85, recording every
// change it reports.
class VerticalSliderTest : public ::testing::Test {
protected:
    VerticalSliderTest()
        : slider(VerticalSlider::Create(host.Handle(), {.instance = test::ThisModule(),
                                                        .place = {.x = 10, .y = 10, .width = 29, .height = 85},
                                                        .minimum = 1,
                                                        .maximum = 10,
                                                        .value = 1,
                                                        .onChange = [this](int value) { changes.push_back(value); }})) {
    }

    // A row in the middle of the thumb when it shows `value`.
    int ThumbMiddle(int value) const { return layout.ThumbTop(value) + SliderLayout::kThumbHeight / 2; }

    test::HostWindow host;
    std::vector<int> changes;
    VerticalSlider slider;
    const SliderLayout layout{1, 10, 29, 85};
    static constexpr int kX = 14;
};

TEST_F(VerticalSliderTest, DraggingTheThumbReportsEveryChangeOnce) {
    SendMouse(slider.Handle(), WM_LBUTTONDOWN, kX, ThumbMiddle(1) + 1);  // grabbed one row below its middle
    SendMouse(slider.Handle(), WM_MOUSEMOVE, kX, ThumbMiddle(5) + 1);
    SendMouse(slider.Handle(), WM_MOUSEMOVE, kX, ThumbMiddle(5) + 2);  // the same value: no report
    SendMouse(slider.Handle(), WM_MOUSEMOVE, kX, -40);                 // far above: the maximum
    SendMouse(slider.Handle(), WM_MOUSEMOVE, kX, ThumbMiddle(3) + 1);
    SendMouse(slider.Handle(), WM_LBUTTONUP, kX, ThumbMiddle(3) + 1);
    SendMouse(slider.Handle(), WM_MOUSEMOVE, kX, ThumbMiddle(8));  // released: moves change nothing
    EXPECT_EQ(changes, (std::vector<int>{5, 10, 3}));
    EXPECT_EQ(slider.Value(), 3);
}

TEST_F(VerticalSliderTest, APressOnTheTrackStepsOnceAndReleasingStopsTheRepeat) {
    SendMouse(slider.Handle(), WM_LBUTTONDOWN, kX, ThumbMiddle(9));
    SendMouse(slider.Handle(), WM_LBUTTONUP, kX, ThumbMiddle(9));
    EXPECT_EQ(slider.Value(), 2);
    test::PumpFor(1000);  // two and a half repeat periods
    EXPECT_EQ(changes, std::vector<int>{2});
}

struct HoldCase {
    const char* name;
    int from;     // the value before the press
    int pointer;  // the value whose thumb middle the press holds
    std::vector<int> changes;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

const HoldCase kHoldCases[] = {
    {"AboveTheThumbStepsUp", 1, 4, {2, 3, 4}},
    {"BelowTheThumbStepsDown", 10, 8, {9, 8}},
    {"OneStepAwayStepsOnce", 5, 6, {6}},
};

class VerticalSliderHold : public VerticalSliderTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(VerticalSliderHold, RepeatsStepsUntilTheThumbReachesThePointerAndStaysThere) {
    const HoldCase& c = GetParam();
    slider.SetValue(c.from);
    changes.clear();
    SendMouse(slider.Handle(), WM_LBUTTONDOWN, kX, ThumbMiddle(c.pointer));
    EXPECT_TRUE(test::PumpUntil([&] { return slider.Value() == c.pointer; }, 5000));
    test::PumpFor(1000);  // two and a half repeat periods with the thumb under the pointer
    SendMouse(slider.Handle(), WM_LBUTTONUP, kX, ThumbMiddle(c.pointer));
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Track, VerticalSliderHold, testing::ValuesIn(kHoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VerticalSliderTest, KeysStepAndJumpAndReportOnlyChanges) {
    struct KeyCase {
        WPARAM key;
        int value;
    };
    const KeyCase keys[] = {{VK_UP, 2},  {VK_UP, 3},   {VK_DOWN, 2}, {VK_END, 10},
                            {VK_UP, 10}, {VK_HOME, 1}, {VK_DOWN, 1}, {VK_HOME, 1}};
    for (const KeyCase& k : keys) {
        SendMessageA(slider.Handle(), WM_KEYDOWN, k.key, 0);
        EXPECT_EQ(slider.Value(), k.value) << "key " << k.key;
    }
    EXPECT_EQ(changes, (std::vector<int>{2, 3, 2, 10, 1}));
}

TEST_F(VerticalSliderTest, SetValueClampsAndReportsOnlyARealChange) {
    slider.SetValue(50);
    slider.SetValue(10);
    slider.SetValue(-3);
    slider.SetValue(1);
    EXPECT_EQ(changes, (std::vector<int>{10, 1}));
}

TEST_F(VerticalSliderTest, TheThumbIsDrawnWhereItsValueIs) {
    // Column 11 crosses the thumb picture but neither the groove nor a tick.
    const auto thumbAt = [&](int value) {
        const COLORREF c = test::Rendering(slider.Handle()).At(11, ThumbMiddle(value));
        return c != test::kTeal;
    };
    EXPECT_TRUE(thumbAt(1));
    EXPECT_FALSE(thumbAt(7));
    slider.SetValue(7);
    EXPECT_TRUE(thumbAt(7));
    EXPECT_FALSE(thumbAt(1));
}

TEST_F(VerticalSliderTest, RulersShowOneTickPerStep) {
    const test::Rendering picture(slider.Handle());
    int ticks = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        // A tick's first row after a background row starts a tick.
        const int x = layout.LeftTickX() + SliderLayout::kTickWidth / 2;
        if (picture.At(x, y) != test::kTeal && (y == 0 || picture.At(x, y - 1) == test::kTeal)) ++ticks;
    }
    EXPECT_EQ(ticks, 10);
}

}  // namespace
}  // namespace controls
