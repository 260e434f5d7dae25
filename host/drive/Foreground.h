// Which window gets the keyboard: the foreground one.
#pragma once

#include <windows.h>

namespace drive {

// Activates the top-level window (of any process) and waits until it is in
// the foreground; false if it never got there.
bool BringToForeground(HWND window);

}  // namespace drive
