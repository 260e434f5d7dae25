// The window procedure that every control kind of the form layer shares:
// the state the window owns and the painting of ControlWindow.h, then the
// kind's own messages (State::Handle), then DefWindowProc.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <memory>

#include "ui/ControlArgs.h"

namespace ui {

template <class State>
LRESULT CALLBACK KindProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State* state = controls::StateOf<State>(window, message, lParam);
    if (!state) return DefWindowProcA(window, message, wParam, lParam);
    if (LRESULT result; controls::HandleControlBasics(window, message, wParam, *state, result) ||
                        state->Handle(message, wParam, lParam, result))
        return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

template <class State>
HWND CreateKind(const char* className, DWORD style, HWND parent, const ControlArgs& args,
                const controls::Placement& place, const char* text = "") {
    return controls::CreateControl(args.instance, className, KindProc<State>, parent, style, place, text,
                                   std::make_unique<State>(args));
}

// For kinds without input of their own, like the toolkit's graphic
// controls: presses go to what lies below them.
inline bool PassPresses(UINT message, LRESULT& result) {
    if (message != WM_NCHITTEST) return false;
    result = HTTRANSPARENT;
    return true;
}

}  // namespace ui

#endif
