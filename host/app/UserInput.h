// What a person does with the mouse and keyboard, as messages posted to a
// window: the window's own handlers see exactly what a real click or key
// press would bring them.
#pragma once

#include <windows.h>

#include <string>

namespace vornhost {

// The control of that name (ui::ControlName) in the main window or in any
// window it owns, searched in that order; null when there is none.
HWND FindHostControl(HWND mainWindow, const std::string& name);

// A move onto the window's centre, then a press and release of the button.
void PostClick(HWND window, bool rightButton = false);
// A press and release of the key.
void PostKey(HWND window, UINT virtualKey);

}  // namespace vornhost
