#include "host/drive/ControlState.h"

#include <commctrl.h>

namespace drive {

namespace {

// A control of a busy process (a run between its message pumps) answers
// late; a hung or gone one answers 0 rather than blocking the caller.
LRESULT Ask(HWND control, UINT message) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(control, message, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return 0;
    return static_cast<LRESULT>(answer);
}

}  // namespace

bool IsShown(HWND control) { return (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0; }

std::string Caption(HWND window) {
    // Wine answers a null or stale handle with stray bytes, not an error.
    if (!IsWindow(window)) return {};
    char text[1024];
    const int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}

int SliderValue(HWND slider) { return static_cast<int>(Ask(slider, TBM_GETPOS)); }

int MeterPosition(HWND meter) { return static_cast<int>(Ask(meter, PBM_GETPOS)); }

bool LedLit(HWND led) { return Ask(led, BM_GETCHECK) == BST_CHECKED; }

}  // namespace drive
