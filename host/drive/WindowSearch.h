// Finding windows as a person points at them: a top-level window by its
// caption, a control below it by its layout name.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace drive {

// Top-level windows with exactly this caption, visible or not, in z-order;
// with a process id, only that process's.
std::vector<HWND> TopLevelWindows(const std::string& caption, DWORD processId = 0);
// The first of them, or null.
HWND FindTopLevelWindow(const std::string& caption, DWORD processId = 0);
// The control named `name` anywhere below `window`, or null.
HWND FindControl(HWND window, const std::string& name);

}  // namespace drive
