// The test host's main view: a plain top-level window that owns the extension's
// floating windows, and the message loop that runs while a test drives them.
#pragma once

#include <windows.h>

inline constexpr char kMainViewCaption[] = "tsxhost main view";

class TestHostView {
public:
    // Shows the window at the top left of the screen.
    TestHostView();
    TestHostView(const TestHostView&) = delete;
    TestHostView& operator=(const TestHostView&) = delete;

    HWND handle() const { return window_; }

    // Dispatches messages until the window is asked to close (WM_CLOSE) or
    // `timeoutMs` passed; true when closed. The window stays: the
    // extension's windows that it owns must outlive the loop until unload.
    bool RunUntilClosed(DWORD timeoutMs);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    bool closeRequested_ = false;
};
