/*
 * Subclasses each adopted control to offer Escape to the root window first and to release the
 * control's name as its window dies.
 */
#include "ui/ControlHooks.h"

#include <commctrl.h>

#include "ui/ControlName.h"

namespace ui {

namespace {

constexpr UINT_PTR kHookId = 0x566E;

LRESULT CALLBACK ControlHook(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
        case WM_KEYDOWN:
            // A zero answer means the key was not used, so the control still receives it.
            if (wParam == VK_ESCAPE && SendMessageA(GetAncestor(control, GA_ROOT), kDialogKeyMessage, wParam, 0))
                return 0;
            break;
        case WM_NCDESTROY:
            ClearControlName(control);
            RemoveWindowSubclass(control, ControlHook, kHookId);
            break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

void AdoptControl(HWND control, const char* name) {
    SetControlName(control, name);
    SetWindowSubclass(control, ControlHook, kHookId, 0);
}

}  // namespace ui
