// Screenshots of the host as a person sees it: the main window with every
// window it owns (the extensions' floating windows), read back from the screen.
#pragma once

#include <windows.h>

#include "host/image/RgbImage.h"

namespace vornhost {

// The screen rectangle round the main window and its visible owned windows,
// cut to the screen; everything on screen within it, so overlapping windows
// show as they overlap. Empty when nothing is visible.
vornimage::RgbImage CaptureHostWindows(HWND mainWindow);

}  // namespace vornhost
