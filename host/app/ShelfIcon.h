// One icon of the extension shelf: a child window that shows the extension's
// bitmap (or a crossed-out box when the extension is unavailable) and tells
// its parent about left and right clicks.
#pragma once

#include <windows.h>

namespace vornhost {

inline constexpr int kShelfIconSize = 40;
// Sent to the parent: wParam the icon's index, lParam 0 for a left click and
// 1 for a right click.
inline constexpr UINT kShelfClicked = WM_APP + 1;

// Creates the icon at x, y of the parent and names it (ui::ControlName) after
// the extension. The bitmap stays the caller's; it may be null.
HWND CreateShelfIcon(HWND parent, int x, int y, size_t index, const char* name, HBITMAP bitmap, bool available);

}  // namespace vornhost
