/*
 * Turns a window's frame, client area and client points into screen pixels, and finds the close
 * box by combining these with hit tests.
 */
#include "host/drive/ScreenGeometry.h"

namespace drive {

RECT ScreenRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientScreenRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    // Passing both corners in one call lets the system keep left and right in order for a mirrored
    // window.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT ScreenPoint(HWND window, int clientX, int clientY) {
    POINT point{clientX, clientY};
    ClientToScreen(window, &point);
    return point;
}

POINT CentreOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return ScreenPoint(window, client.right / 2, client.bottom / 2);
}

POINT CloseBoxOf(HWND window) {
    const RECT frame = ScreenRect(window);
    const RECT client = ClientScreenRect(window);
    const LONG captionMiddle = (frame.top + client.top) / 2;
    // From the right, where every frame puts its close box.
    for (LONG x = frame.right - 1; x > frame.left; --x) {
        DWORD_PTR hit = HTNOWHERE;
        SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, captionMiddle), SMTO_ABORTIFHUNG, 5000, &hit);
        // The scan comes from the right, so x is the box's rightmost hit; three pixels further
        // left is off its very edge.
        if (hit == HTCLOSE) return {x - 3, captionMiddle};
    }
    return {-1, -1};
}

}  // namespace drive
