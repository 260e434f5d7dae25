/*
 * Creates one top-level window and pumps the calling thread's messages until that window is asked
 * to close or time runs out. The constructor passes its this pointer to the window, Procedure
 * keeps it in the window's user data, and WM_CLOSE then sets the flag that RunUntilClosed tests.
 */
#include "host/testhost/TestHostView.h"

namespace {

constexpr char kClassName[] = "TsxHostMainView";
// Dark grey, so that the extension's windows stand out on screenshots.
constexpr COLORREF kBackground = RGB(64, 64, 64);

}  // namespace

TestHostView::TestHostView() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(kBackground);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, kClassName, kMainViewCaption, WS_OVERLAPPEDWINDOW, 0, 0, 480, 360, nullptr, nullptr,
                              windowClass.hInstance, this);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
}

bool TestHostView::RunUntilClosed(DWORD timeoutMs) {
    // Forgets a close request from before this call, so that each run waits for its own.
    closeRequested_ = false;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // No WM_QUIT: the extension pumps messages itself inside its runs, and a
    // quit message it took would be lost to this loop.
    while (!closeRequested_) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // The check above keeps this unsigned difference from wrapping. MWMO_INPUTAVAILABLE also
        // wakes the wait for messages already seen but still queued.
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return true;
}

LRESULT CALLBACK TestHostView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that come before WM_NCCREATE, hence the test below.
    auto* view = reinterpret_cast<TestHostView*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_CLOSE && view != nullptr) {
        view->closeRequested_ = true;
        // DefWindowProcA would destroy the window on WM_CLOSE.
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
