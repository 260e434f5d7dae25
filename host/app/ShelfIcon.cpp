/*
 * A small child window that shows one extension's picture, or a cross when the extension is
 * unavailable, and tells its parent about clicks. CreateShelfIcon allocates the state and hands it
 * to window creation; IconProc stores it in the window's user data at WM_NCCREATE, reads it back
 * for each message and frees it at WM_NCDESTROY. The bitmap is only borrowed: nothing here deletes
 * it, so it must outlive the icon.
 */
#include "host/app/ShelfIcon.h"

#include "ui/ControlName.h"

namespace vornhost {

namespace {

constexpr char kClassName[] = "VornhostShelfIcon";

struct IconState {
    size_t index;
    HBITMAP bitmap;
    bool available;
};

// An available icon without a bitmap shows just the plain face and the edge.
void Paint(HWND window, HDC dc, const IconState& state) {
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    if (state.available && state.bitmap) {
        BITMAP info;
        GetObject(state.bitmap, sizeof info, &info);
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, state.bitmap);
        // Centres the bitmap: 32 pixels in an area of 40 start at (40 - 32) / 2 = 4. A larger
        // bitmap gets a negative start and loses its borders evenly.
        BitBlt(dc, (area.right - info.bmWidth) / 2, (area.bottom - info.bmHeight) / 2, info.bmWidth, info.bmHeight,
               source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
    } else if (!state.available) {
        // Unavailable: a crossed box says so without any text to read.
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(170, 40, 40));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 8, 8, nullptr);
        LineTo(dc, area.right - 8, area.bottom - 8);
        MoveToEx(dc, area.right - 8, 8, nullptr);
        LineTo(dc, 8, area.bottom - 8);
        // GDI does not delete a pen still selected into a device context, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
}

LRESULT CALLBACK IconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<IconState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            Paint(window, dc, *state);
            EndPaint(window, &paint);
            return 0;
        }
        // Draws into the caller's device context, without the BeginPaint that WM_PAINT needs to
        // mark the area as painted.
        case WM_PRINTCLIENT: Paint(window, reinterpret_cast<HDC>(wParam), *state); return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // Sent whether or not the extension is available; the parent gets the index and 1 for
            // the right button, 0 for the left. The state is not touched after the call.
            SendMessageA(GetParent(window), kShelfClicked, state->index, message == WM_RBUTTONUP ? 1 : 0);
            return 0;
        // The last message a window gets, so no later one needs the state.
        case WM_NCDESTROY:
            ui::ClearControlName(window);
            delete state;
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterOnce() {
    // The static makes registration run once per process, however many icons are made. The class
    // has no background brush, since Paint fills the whole area itself.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = IconProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_HAND);
        windowClass.lpszClassName = kClassName;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

HWND CreateShelfIcon(HWND parent, int x, int y, size_t index, const char* name, HBITMAP bitmap, bool available) {
    RegisterOnce();
    auto* state = new IconState{index, bitmap, available};
    HWND icon = CreateWindowExA(0, kClassName, name, WS_CHILD | WS_VISIBLE, x, y, kShelfIconSize, kShelfIconSize,
                                parent, nullptr, GetModuleHandleA(nullptr), state);
    if (!icon) {
        delete state;
        return nullptr;
    }
    ui::SetControlName(icon, name);
    return icon;
}

}  // namespace vornhost
