// What the control window tests share: a panel on the tool window's teal to
// parent the controls, a control rendered through
// WM_PRINTCLIENT into a memory bitmap, mouse messages at control
// coordinates, and a message loop that runs for a while.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/controls/MessagePump.h"

namespace controls::test {

constexpr COLORREF kTeal = RGB(0, 128, 128);

HINSTANCE ThisModule();

// A teal child panel of a shown top-level window. The top-level window is
// made once per program: Wine without a window manager waits two seconds
// for every top-level window it takes off the screen.
class HostWindow {
public:
    HostWindow();
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return window_; }

private:
    HWND window_;
};

// A control's client area as its WM_PRINTCLIENT paints it.
class Rendering {
public:
    explicit Rendering(HWND control);

    int Width() const { return width_; }
    int Height() const { return height_; }
    COLORREF At(int x, int y) const;

private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;  // 0x00RRGGBB, top row first
};

// Sends a mouse message at the control's client coordinates, the real
// pointer moved there first so that the system's own tracking (capture,
// leave notifications) sees the same place.
void SendMouse(HWND control, UINT message, int x, int y);

}  // namespace controls::test
