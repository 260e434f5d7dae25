#pragma once

#if defined(_WIN32)

#include <windows.h>

namespace ui {

// The module this code is linked into (the extension, or a test program):
// the one whose resources hold the pictures and whose window classes these are.
HINSTANCE ModuleInstance();

}  // namespace ui

#endif
