/*
 * Drives the button's pointer logic without a window, by feeding it lists of events. Each row of
 * the table runs on a new PointerState, then the clicks are compared and the final look is read in
 * both frame modes.
 */
#include "controls/PointerState.h"

#include <gtest/gtest.h>

#include <vector>

namespace controls {
namespace {

enum class Event { MoveIn, MoveOut, Leave, Down, UpIn, UpOut, CaptureLost };

// The look is checked only after the last event, so a look in the middle of a gesture needs a row
// that ends there.
struct SequenceCase {
    const char* name;
    std::vector<Event> events;
    int clicks;
    ButtonLook hoverFrame;  // the look at the end with a hover frame
    ButtonLook noFrame;     // and without
};

// The second number tells a pressed look from a released one even without a frame: kShifted
// differs from kFlat only by it.
constexpr ButtonLook kFlat{Frame::None, 0};
constexpr ButtonLook kRaised{Frame::Raised, 0};
constexpr ButtonLook kSunken{Frame::Sunken, 1};
constexpr ButtonLook kShifted{Frame::None, 1};

using enum Event;
// The press survives leaving the button: Down, MoveOut, MoveIn, UpIn gives one click, while a
// release outside or a lost capture gives none.
const SequenceCase kSequences[] = {
    {"hovering raises the frame", {MoveIn}, 0, kRaised, kFlat},
    {"leaving drops it", {MoveIn, Leave}, 0, kFlat, kFlat},
    {"moving off drops it", {MoveIn, MoveOut}, 0, kFlat, kFlat},
    {"pressing sinks and shifts", {MoveIn, Down}, 0, kSunken, kShifted},
    {"a release over the button clicks", {MoveIn, Down, UpIn}, 1, kRaised, kFlat},
    {"dragged off, it shows released", {MoveIn, Down, MoveOut}, 0, kFlat, kFlat},
    {"dragged back, it shows pressed again", {MoveIn, Down, MoveOut, MoveIn}, 0, kSunken, kShifted},
    {"a release off the button does not click", {MoveIn, Down, MoveOut, UpOut}, 0, kFlat, kFlat},
    {"dragged off and back, the release clicks", {Down, MoveOut, MoveIn, UpIn}, 1, kRaised, kFlat},
    {"a release without a press does not click", {MoveIn, UpIn}, 0, kRaised, kFlat},
    {"a lost capture ends the press", {MoveIn, Down, CaptureLost}, 0, kRaised, kFlat},
    {"and its release does not click", {MoveIn, Down, CaptureLost, UpIn}, 0, kRaised, kFlat},
    {"two presses click twice", {Down, UpIn, Down, UpIn}, 2, kRaised, kFlat},
};

TEST(PointerState, ClicksAndLooksAfterEachSequenceOfEvents) {
    for (const SequenceCase& c : kSequences) {
        SCOPED_TRACE(c.name);
        PointerState state;
        int clicks = 0;
        for (const Event e : c.events) {
            switch (e) {
                case MoveIn: state.MouseMove(true); break;
                case MoveOut: state.MouseMove(false); break;
                case Leave: state.MouseLeave(); break;
                case Down: state.ButtonDown(); break;
                // ButtonUp's result is added to the count, so a release that completes a click
                // adds 1 and others add 0.
                case UpIn: clicks += state.ButtonUp(true); break;
                case UpOut: clicks += state.ButtonUp(false); break;
                case CaptureLost: state.CaptureLost(); break;
            }
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(state.Look(FrameMode::Hover), c.hoverFrame);
        EXPECT_EQ(state.Look(FrameMode::None), c.noFrame);
    }
}

}  // namespace
}  // namespace controls
