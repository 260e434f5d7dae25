// The toolkit services a form's code calls: the message pump that long
// operations run, the plain message box, and showing or hiding a control.
#include <vector>

#include "ui/Application.h"
#include "ui/Form.h"

namespace ui {

namespace {

BOOL CALLBACK DisableEnabledWindow(HWND window, LPARAM context) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
        EnableWindow(window, FALSE);
    }
    return TRUE;
}

}  // namespace

void ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Not ours to take: the host's own loop must see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void ShowMessage(const std::string& text) {
    // Modal to this thread's windows, as the toolkit's box is: no handler of
    // a window may run (and perhaps free it) while the box is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), DisableEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    MessageBoxA(ApplicationHandle(), text.c_str(), ApplicationTitle().c_str(), MB_OK);
    for (HWND window : disabled) EnableWindow(window, TRUE);
}

void ShowHandlerError(const std::exception& error) { ShowMessage(error.what()); }

void SetVisible(HWND control, bool visible) {
    const bool wasVisible = (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
    if (wasVisible == visible) return;
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
    const HWND parent = GetParent(control);
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
    RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void UpdateNow(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

}  // namespace ui
