#include "controls/ParentBackground.h"

namespace controls {

namespace {

// Prints the part of `window` that lies under `control` into dc, whose
// origin is the control's client origin.
//
// The window prints into a bitmap of its own whose origin is the window's
// client origin: standard controls clip to their client rectangle in device
// units (the static control does), so a DC with a shifted origin would cut
// them off. The bitmap starts as a copy of what dc holds there, so a window
// that leaves pixels alone lets the layers below show through it.
void PrintUnder(HWND window, HWND control, HDC dc) {
    RECT area;  // the control's client area, in the window's client coordinates
    GetClientRect(control, &area);
    MapWindowPoints(control, window, reinterpret_cast<POINT*>(&area), 2);
    RECT client;
    GetClientRect(window, &client);
    if (!IntersectRect(&area, &area, &client)) return;
    POINT origin{0, 0};  // the window's client origin in the control's coordinates
    MapWindowPoints(window, control, &origin, 1);
    const int width = area.right - area.left, height = area.bottom - area.top;

    HDC print = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right, area.bottom);
    const HGDIOBJ old = SelectObject(print, bitmap);
    BitBlt(print, area.left, area.top, width, height, dc, area.left + origin.x, area.top + origin.y, SRCCOPY);
    // DefWindowProc erases the whole clip box: keep it to the part we copy back.
    IntersectClipRect(print, area.left, area.top, area.right, area.bottom);
    SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(print), 0);
    // PRF_CLIENT only: PRF_CHILDREN would print this control into itself.
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(print), PRF_CLIENT);
    BitBlt(dc, area.left + origin.x, area.top + origin.y, width, height, print, area.left, area.top, SRCCOPY);
    SelectObject(print, old);
    DeleteObject(bitmap);
    DeleteDC(print);
}

}  // namespace

void PaintParentBackground(HWND control, HDC dc) {
    const HWND parent = GetParent(control);
    if (!parent) return;
    PrintUnder(parent, control, dc);
    for (HWND sibling = GetWindow(control, GW_HWNDLAST); sibling && sibling != control;
         sibling = GetWindow(sibling, GW_HWNDPREV)) {
        if (IsWindowVisible(sibling)) PrintUnder(sibling, control, dc);
    }
}

}  // namespace controls
