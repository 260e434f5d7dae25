#include "host/drive/KeyInput.h"

#include "host/drive/Foreground.h"

namespace drive {

namespace {

// The navigation keys sit on the extended part of the keyboard; without the
// flag they would arrive as the number pad's keys.
bool IsExtended(WORD key) {
    switch (key) {
        case VK_HOME:
        case VK_END:
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE: return true;
        default: return false;
    }
}

}  // namespace

bool PressKey(HWND window, WORD virtualKey) {
    if (!BringToForeground(window)) return false;
    INPUT key[2]{};
    for (INPUT& input : key) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = virtualKey;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = IsExtended(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    key[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, key, sizeof key[0]);
    return true;
}

void PostKey(HWND window, UINT virtualKey) {
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    PostMessageA(window, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | scan << 16));
    PostMessageA(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | scan << 16 | 3u << 30));
}

}  // namespace drive
