// What the programs that run the plugin windows in their own process share:
// the host object and the host API bound to the replacement host library
// beside the program, a message pump, and the screen under a window.
#pragma once

#include <windows.h>

#include "host/image/RgbImage.h"
#include "tests/controls/MessagePump.h"

namespace windowtest {

// Creates PluginHost and binds the host API, as start-up and tsxGetData do.
void StartPlugin();
// Destroys PluginHost (and with it the recorded windows), as unload does.
void StopPlugin();

using controls::test::PumpFor;
using controls::test::PumpUntil;
// Time enough for a window to go.
inline constexpr DWORD kWindowTimeout = 5000;

// The window as it is on the screen, frame included, once it has painted.
vornimage::RgbImage Screenshot(HWND window);

}  // namespace windowtest
