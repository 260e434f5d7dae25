/*
 * Makes the windows that control tests draw and click in, and reads a control's pixels back. One
 * top-level window serves the whole program, while each HostWindow creates and destroys its own
 * child panel inside it. Rendering copies the client area once, in its constructor, so a changed
 * control needs a new Rendering.
 */
#include "tests/controls/ControlHost.h"

#include "tests/controls/BitmapPixels.h"

namespace controls::test {

namespace {

constexpr char kHostClass[] = "VornasheenControlTestHost";

}  // namespace

HINSTANCE ThisModule() { return GetModuleHandleA(nullptr); }

HostWindow::HostWindow() {
    // The first HostWindow runs this initialiser, which also registers the class that the child
    // panel below is created from.
    static const HWND topLevel = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = ThisModule();
        windowClass.hbrBackground = CreateSolidBrush(kTeal);  // lives as long as the class
        windowClass.lpszClassName = kHostClass;
        RegisterClassA(&windowClass);
        return CreateWindowExA(0, kHostClass, "controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 320, 320,
                               nullptr, nullptr, ThisModule(), nullptr);
    }();
    window_ = CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 320, 320, topLevel,
                              nullptr, ThisModule(), nullptr);
}

HostWindow::~HostWindow() { DestroyWindow(window_); }

Rendering::Rendering(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    width_ = client.right;
    height_ = client.bottom;
    pixels_ = BitmapPixels(width_, height_, [&](HDC dc) {
        SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
}

COLORREF Rendering::At(int x, int y) const {
    // Pixels hold red in bits 16 to 23 but COLORREF holds it lowest: teal is 0x00008080 here and
    // 0x00808000 as returned.
    const std::uint32_t p = pixels_.at(static_cast<size_t>(y) * width_ + x);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void SendMouse(HWND control, UINT message, int x, int y) {
    POINT screen{x, y};
    ClientToScreen(control, &screen);
    SetCursorPos(screen.x, screen.y);
    const WPARAM buttons =
        message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && GetCapture() == control) ? MK_LBUTTON : 0;
    SendMessageA(control, message, buttons, MAKELPARAM(x, y));
}

}  // namespace controls::test
