#include "host/drive/Foreground.h"

#include "host/drive/Wait.h"

namespace drive {

namespace {

// A virtual key that no program assigns (0xE8 is unassigned).
constexpr WORD kUnassignedKey = 0xE8;

bool Activate(HWND window, int timeoutMs) {
    SetForegroundWindow(window);
    return WaitUntil([&] { return GetForegroundWindow() == window; }, timeoutMs);
}

}  // namespace

bool BringToForeground(HWND window) {
    if (GetForegroundWindow() == window) return true;
    if (Activate(window, 500)) return true;
    // Windows lets a process take the foreground only while it holds the
    // last input event; a key that means nothing to anyone gives it that.
    // Not Alt: a lone Alt puts the foreground window into its menu loop.
    INPUT key[2]{};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wVk = key[1].ki.wVk = kUnassignedKey;
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, key, sizeof key[0]);
    return Activate(window, 2000);
}

}  // namespace drive
