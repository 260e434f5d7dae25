// The controls a script names, wherever the extensions' windows float.
#pragma once

#include <windows.h>

#include <string>

namespace vornhost {

// The control of that name (ui::ControlName) in the main window or in any
// window it owns, searched in that order; null when there is none.
HWND FindHostControl(HWND mainWindow, const std::string& name);

}  // namespace vornhost
