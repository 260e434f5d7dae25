// The keyboard as a person uses it: a key goes down and up in the system's
// input queue, so it reaches whatever has the focus in the foreground window.
#pragma once

#include <windows.h>

namespace drive {

// Brings `window` (top-level) to the foreground, then presses and releases
// the virtual key (VK_ESCAPE, VK_HOME, VK_END, VK_UP, VK_DOWN, ...); false
// when the window could not be brought to the foreground.
bool PressKey(HWND window, WORD virtualKey);
// The key's down and up messages posted to the window, for a window that must
// get a key without the foreground changing.
void PostKey(HWND window, UINT virtualKey);

}  // namespace drive
