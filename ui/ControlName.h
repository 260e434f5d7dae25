// Every window of the window layer carries its layout name ("Form1",
// "btnsel", ...), so that a test or a script in any process can find a
// control as a person would point at it: by name, not by handle or id. The
// name is a global atom in the window property below; atoms and properties
// both live outside the process, so other processes can read them.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <string>

namespace ui {

inline constexpr char kControlNameProperty[] = "VornName";

// Sets the name; call once, after creation.
void SetControlName(HWND window, const char* name);
// Removes the property and releases the atom; call at WM_NCDESTROY.
void ClearControlName(HWND window);
// The window's name, or empty for a window without one. Works for windows
// of other processes.
std::string ControlName(HWND window);
// The first window in the tree below `root` (root excluded) named `name`,
// depth first in z-order; null if none.
HWND FindNamedControl(HWND root, const std::string& name);

}  // namespace ui

#endif
