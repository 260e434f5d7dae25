#include "host/drive/MouseInput.h"

#include "host/drive/Wait.h"

namespace drive {

namespace {

void Send(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// Absolute input is in 1/65536ths of the primary screen; rounding up makes
// both the Windows and the Wine conversion land on the intended pixel.
LONG Normalized(LONG pixel, int extent) { return static_cast<LONG>((pixel * 65536LL + extent - 1) / extent); }

// Pressing and releasing are separate input events; a short pause lets the
// target's thread see the press before the release.
constexpr DWORD kHandPauseMs = 20;

}  // namespace

bool MoveMouse(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    Send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, Normalized(screen.x, width), Normalized(screen.y, height));
    return WaitUntil(
        [&] {
            POINT at{};
            GetCursorPos(&at);
            return at.x == screen.x && at.y == screen.y;
        },
        1000);
}

void PressButton(Button button) {
    Send(button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
    Sleep(kHandPauseMs);
}

void ReleaseButton(Button button) {
    Send(button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    Sleep(kHandPauseMs);
}

void ClickAt(POINT screen, Button button) {
    MoveMouse(screen);
    PressButton(button);
    ReleaseButton(button);
}

void DoubleClickAt(POINT screen) {
    ClickAt(screen);
    ClickAt(screen);
}

void Drag(POINT from, POINT to, int steps) {
    MoveMouse(from);
    PressButton();
    for (int step = 1; step <= steps; ++step) {
        MoveMouse({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps});
        Sleep(kHandPauseMs);
    }
    ReleaseButton();
}

void PostClick(HWND window, POINT client, Button button) {
    const LPARAM at = MAKELPARAM(client.x, client.y);
    const bool right = button == Button::Right;
    PostMessageA(window, WM_MOUSEMOVE, 0, at);
    PostMessageA(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
    PostMessageA(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostClick(HWND window, Button button) {
    RECT area;
    GetClientRect(window, &area);
    PostClick(window, POINT{area.right / 2, area.bottom / 2}, button);
}

}  // namespace drive
