// A bitmap resource of the module that holds the controls, drawn at its own
// size. The controls' pictures are 32-bit with premultiplied alpha and are
// blended onto what lies below; pictures of fewer bits are copied as they are.
#pragma once

#include <windows.h>

#include "controls/GdiHandle.h"

namespace controls {

class Picture {
public:
    Picture() = default;
    // Empty when the module has no bitmap of that id; drawing it does nothing.
    Picture(HINSTANCE instance, int id);

    explicit operator bool() const { return bitmap_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Draw(HDC dc, int x, int y) const;
    // As Draw, but an opaque picture leaves the pixels of its bottom-left
    // pixel's colour undrawn, as transparent pictures of the window layer do.
    void DrawTransparent(HDC dc, int x, int y) const;

private:
    void Blend(HDC dc, int x, int y, bool keyed) const;

    GdiHandle<HBITMAP> bitmap_;
    int width_ = 0, height_ = 0;
    bool alpha_ = false;
};

}  // namespace controls
