// What the form layer adds to every control window of a layout, whatever its
// class: its layout name for the whole of its life, and Escape passed to the
// form (the toolkit's dialog key) before the control sees it.
#pragma once

#if defined(_WIN32)

#include <windows.h>

namespace ui {

// Asks the form that holds the control to handle a dialog key; nonzero if it did.
inline constexpr UINT kDialogKeyMessage = WM_APP + 0x56;

void AdoptControl(HWND control, const char* name);

}  // namespace ui

#endif
