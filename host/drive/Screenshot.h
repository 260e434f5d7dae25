// What is on the screen, as a person sees it: a rectangle of the screen
// copied into a picture, and its pixels read at screen points.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/image/RgbImage.h"

namespace drive {

struct Rgb {
    uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Screenshot {
    RECT area{};  // in screen pixels
    vornimage::RgbImage image;

    // The pixel at a screen point inside area.
    Rgb At(POINT screen) const;
};

// The screen's pixels in `area`, whatever window shows them.
Screenshot CaptureScreenArea(RECT area);
// The window with its frame; with `withOwnedWindows`, the area grows to take
// in the visible windows it owns (floating tool windows). Cut to the screen.
Screenshot CaptureWindow(HWND window, bool withOwnedWindows = false);
// Waits until the window's picture stays the same for `quietMs` (a window
// that was just shown paints control by control); false if it still
// changed at `timeoutMs`.
bool WaitForSteadyPicture(HWND window, int quietMs, int timeoutMs);

}  // namespace drive
