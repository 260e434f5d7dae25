// The window layer's application object inside the host process.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <string>

namespace ui {

// The host window the window layer is attached to; none by default.
HWND ApplicationHandle();
void SetApplicationHandle(HWND window);

// Derived from the host program's file name.
std::string ApplicationTitle();

}  // namespace ui

#endif
