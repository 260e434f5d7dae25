// What a person sees of a control, read from another process: whether it is
// shown, its caption, and the values of the tool window's read-only state
// messages. Nothing here changes a control.
#pragma once

#include <windows.h>

#include <string>

namespace drive {

// The control's own visibility flag (WS_VISIBLE), whatever its parents show.
bool IsShown(HWND control);
// The window text; empty for a window that has gone.
std::string Caption(HWND window);
// A slider's Value (TBM_GETPOS).
int SliderValue(HWND slider);
// A meter's Position (PBM_GETPOS).
int MeterPosition(HWND meter);
// Whether an LED label is lit (BM_GETCHECK answers 1).
bool LedLit(HWND led);

}  // namespace drive
