// The message boxes of the host's own thread, as a script finds and answers
// them: a box is a visible dialog of the system's class.
#pragma once

#include <windows.h>

#include <string>

namespace vornhost {

// A message box that this thread shows, or null.
HWND FindThreadMessageBox();
// The box's message: the longest text of its static controls (the icon has none).
std::string MessageBoxText(HWND box);
// The box's button of that caption, without its '&', or null.
HWND MessageBoxButton(HWND box, const std::string& caption);

}  // namespace vornhost
