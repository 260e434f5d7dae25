/*
 * Keeps a log of named top-level windows as they are destroyed and prints it beside those still
 * open. A thread hook sees WM_DESTROY before the window does and appends the name to a shared
 * string; the open windows are enumerated afresh for each print.
 */
#include "host/testhost/WindowLog.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "ui/ControlName.h"

namespace {

// Only ever grows: a later PrintWindows repeats the names that an earlier one printed.
std::string destroyedNames;

void Append(std::string& list, const std::string& name) {
    if (!list.empty()) list += ' ';
    list += name;
}

bool IsTopLevel(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0; }

// DestroyWindow sends WM_DESTROY while the window still carries its name.
LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_DESTROY && IsTopLevel(message->hwnd)) {
        const std::string name = ui::ControlName(message->hwnd);
        if (!name.empty()) Append(destroyedNames, name);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL CALLBACK AddOpen(HWND window, LPARAM context) {
    const std::string name = ui::ControlName(window);
    if (!name.empty()) Append(*reinterpret_cast<std::string*>(context), name);
    // TRUE keeps the enumeration going, past windows without a name too.
    return TRUE;
}

}  // namespace

void StartWindowLog() { SetWindowsHookExA(WH_CALLWNDPROC, WatchDestroy, nullptr, GetCurrentThreadId()); }

void PrintWindows() {
    std::string open;
    EnumThreadWindows(GetCurrentThreadId(), AddOpen, reinterpret_cast<LPARAM>(&open));
    std::printf("windows open=\"%s\" destroyed=\"%s\"\n", open.c_str(), destroyedNames.c_str());
}
