// The press-and-release gestures that every clickable control answers alike:
// a click needs the press on the control, the capture kept, and the release
// over the control.
#pragma once

#include <windows.h>

namespace controls::test {

// Plays each gesture on `control` with real pointer moves and checks how many
// clicks it adds to `clicks`, the count the control's click handler keeps.
void ExpectClicksOfEveryGesture(HWND control, const int& clicks);

}  // namespace controls::test
