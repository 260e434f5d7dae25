#include "controls/ControlWindow.h"

namespace controls {

namespace detail {

void EnsureClassRegistered(HINSTANCE instance, const char* className, WNDPROC procedure) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(instance, className, &existing)) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // No CS_DBLCLKS: quick presses arrive as presses, each one a click or a step.
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = sizeof(void*);  // the state pointer
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

HWND CreateChild(HINSTANCE instance, const char* className, WNDPROC procedure, HWND parent, DWORD style,
                 const Placement& place, const char* text, void* createParam) {
    EnsureClassRegistered(instance, className, procedure);
    // WS_CLIPSIBLINGS: siblings above a control keep their pixels when it
    // paints; the layout stacks controls (the Melt button over the picture).
    style |= WS_CHILD | WS_CLIPSIBLINGS | (place.visible ? WS_VISIBLE : 0);
    return CreateWindowExA(0, className, text, style, place.x, place.y, place.width, place.height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), instance, createParam);
}

}  // namespace detail

LRESULT SetCaptionText(HWND window, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProcA(window, WM_SETTEXT, wParam, lParam);
    InvalidateRect(window, nullptr, FALSE);
    return result;
}

void RepaintNow(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace controls
