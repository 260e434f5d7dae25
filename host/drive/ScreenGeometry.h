// Where a control is on the screen, in screen pixels.
#pragma once

#include <windows.h>

namespace drive {

// The whole window, frame included.
RECT ScreenRect(HWND window);
// The client area.
RECT ClientScreenRect(HWND window);
// A point given in the window's client coordinates.
POINT ScreenPoint(HWND window, int clientX, int clientY);
// The middle of the client area.
POINT CentreOf(HWND window);
// A point on the window's close box, found by asking the window's own hit
// test along its caption; {-1, -1} when it has none.
POINT CloseBoxOf(HWND window);

}  // namespace drive
