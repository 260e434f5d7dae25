// What every control here shares: a window class registered once per module,
// a state object that its window owns from WM_NCCREATE to WM_NCDESTROY (kept
// in the class's own extra bytes, so GWLP_USERDATA stays free for the form
// layer), painting through a memory bitmap, and the immediate repaint.
#pragma once

#include <windows.h>

#include <memory>

namespace controls {

// Where a control goes and how it starts; every CreateArgs carries one.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    int id = 0;  // the child-window id the parent sees
    bool visible = true;
};

namespace detail {

// Registers the class for the module unless it already is. A class that a
// previous load of the same module left behind at the same address has the
// same procedure again, so it is reused rather than registered twice.
void EnsureClassRegistered(HINSTANCE instance, const char* className, WNDPROC procedure);

HWND CreateChild(HINSTANCE instance, const char* className, WNDPROC procedure, HWND parent, DWORD style,
                 const Placement& place, const char* text, void* createParam);

}  // namespace detail

// Creates the control's window and hands it the state; if creation fails
// before the window took the state over, the state is freed here.
template <class State>
HWND CreateControl(HINSTANCE instance, const char* className, WNDPROC procedure, HWND parent, DWORD style,
                   const Placement& place, const char* text, std::unique_ptr<State> state) {
    return detail::CreateChild(instance, className, procedure, parent, style, place, text, &state);
}

// The state of a control window; at WM_NCCREATE it takes the state over from
// CreateControl. Null before that, after WM_NCDESTROY, and for windows the
// control did not create.
template <class State>
State* StateOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<std::unique_ptr<State>*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(owner->release()));
    }
    return reinterpret_cast<State*>(GetWindowLongPtrA(window, 0));
}

template <class State>
State* StateOf(HWND window) {
    return window ? reinterpret_cast<State*>(GetWindowLongPtrA(window, 0)) : nullptr;
}

// At WM_NCDESTROY.
template <class State>
void DestroyState(HWND window) {
    delete StateOf<State>(window);
    SetWindowLongPtrA(window, 0, 0);
}

// WM_PAINT: paints through a memory bitmap of the client size, so that the
// background a control composes first never shows on screen by itself.
template <class State>
void PaintBuffered(HWND window, const State& state) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    state.Paint(memory, client);
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

// WM_PRINTCLIENT: the same painting straight into the caller's DC.
template <class State>
void PaintClient(HWND window, const State& state, HDC dc) {
    RECT client;
    GetClientRect(window, &client);
    state.Paint(dc, client);
}

// The messages every control answers alike: taking over and destroying its
// state, and painting (the background too, so WM_ERASEBKGND does nothing).
// True with `result` set when the message is answered; creation and
// destruction still go on to DefWindowProc.
template <class State>
bool HandleControlBasics(HWND window, UINT message, WPARAM wParam, State& state, LRESULT& result) {
    switch (message) {
        case WM_NCCREATE: state.window = window; return false;
        case WM_NCDESTROY: DestroyState<State>(window); return false;
        case WM_ERASEBKGND: result = 1; return true;
        case WM_PAINT:
            PaintBuffered(window, state);
            result = 0;
            return true;
        case WM_PRINTCLIENT:
            PaintClient(window, state, reinterpret_cast<HDC>(wParam));
            result = 0;
            return true;
    }
    return false;
}

// WM_SETTEXT for controls that draw their caption: stores it as the window
// text and repaints.
LRESULT SetCaptionText(HWND window, WPARAM wParam, LPARAM lParam);

// Repaints a window and its children before returning, for changes made
// while a long operation holds the message loop.
void RepaintNow(HWND window);

}  // namespace controls
