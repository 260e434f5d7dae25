/*
 * Runs a table of mouse gestures against a control and compares the clicks each one adds with the
 * number the table expects. Every step is turned into a client point by PointAt and sent by Play,
 * so the table works for controls of different sizes. The gestures share one control and run in
 * order, so each must leave it unpressed and without capture for the next.
 */
#include "tests/controls/ClickGestures.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/controls/ControlHost.h"

namespace controls::test {

namespace {

enum class Action { Press, Move, Release, CaptureTaken };
// Where on (or off) the control's client area an action happens.
enum class Spot { Centre, LeftEdge, RightEdge, OffRight, OffBelow };

struct Step {
    Action action;
    Spot spot;
};

struct Gesture {
    const char* name;
    std::vector<Step> steps;
    // How many clicks the whole gesture adds, not the running total.
    int clicks;
};

using enum Action;
using enum Spot;
const Gesture kGestures[] = {
    {"a press and release at the centre clicks", {{Press, Centre}, {Release, Centre}}, 1},
    {"at the left edge too", {{Press, LeftEdge}, {Release, LeftEdge}}, 1},
    {"and at the right edge", {{Press, RightEdge}, {Release, RightEdge}}, 1},
    {"a release elsewhere on the control clicks", {{Press, LeftEdge}, {Move, Centre}, {Release, RightEdge}}, 1},
    {"a release off to the right does not click", {{Press, Centre}, {Move, OffRight}, {Release, OffRight}}, 0},
    {"nor one below it", {{Press, Centre}, {Release, OffBelow}}, 0},
    {"dragged off and back, the release clicks",
     {{Press, Centre}, {Move, OffRight}, {Move, Centre}, {Release, Centre}},
     1},
    {"a release without a press does not click", {{Release, Centre}}, 0},
    {"a press whose capture another window takes does not click",
     {{Press, Centre}, {CaptureTaken, Centre}, {Release, Centre}},
     0},
};

POINT PointAt(HWND control, Spot spot) {
    RECT client;
    GetClientRect(control, &client);
    // GetClientRect puts the origin at 0, 0, so right and bottom are the width and height. A 53 x
    // 20 control gives the centre (26, 10).
    const int middle = client.bottom / 2;
    switch (spot) {
        case Centre: return {client.right / 2, middle};
        case LeftEdge: return {1, middle};
        // right is exclusive: at width 53 the last column is 52, and this takes 51, one pixel in,
        // as LeftEdge does.
        case RightEdge: return {client.right - 2, middle};
        case OffRight: return {client.right + 20, middle};
        case OffBelow: return {client.right / 2, client.bottom + 20};
    }
    return {};
}

void Play(HWND control, Step step) {
    const POINT at = PointAt(control, step.spot);
    switch (step.action) {
        case Press: SendMouse(control, WM_LBUTTONDOWN, at.x, at.y); break;
        case Move: SendMouse(control, WM_MOUSEMOVE, at.x, at.y); break;
        case Release: SendMouse(control, WM_LBUTTONUP, at.x, at.y); break;
        // Another window of the thread takes it, as a message box opened mid-press would.
        case CaptureTaken: SetCapture(GetParent(control)); break;
    }
}

}  // namespace

void ExpectClicksOfEveryGesture(HWND control, const int& clicks) {
    for (const Gesture& gesture : kGestures) {
        SCOPED_TRACE(gesture.name);
        // The count is never reset between gestures, so only the difference is compared.
        const int before = clicks;
        for (const Step& step : gesture.steps) Play(control, step);
        EXPECT_EQ(clicks - before, gesture.clicks);
        ReleaseCapture();  // whatever a failing gesture left held
    }
}

}  // namespace controls::test
