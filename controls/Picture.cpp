/*
 * Loads a bitmap resource once and notes its size and depth; both draw methods then go through
 * Blend, which picks the copying call from the depth and the keyed flag.
 */
#include "controls/Picture.h"

namespace controls {

Picture::Picture(HINSTANCE instance, int id) {
    // LR_CREATEDIBSECTION keeps the 32-bit pixels, alpha included; without it
    // the bitmap would be converted to the screen's format.
    bitmap_.reset(
        static_cast<HBITMAP>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    if (bitmap_ && GetObjectA(bitmap_.get(), sizeof info, &info)) {
        width_ = info.bmWidth;
        height_ = info.bmHeight;
        alpha_ = info.bmBitsPixel == 32;
    }
}

void Picture::Draw(HDC dc, int x, int y) const { Blend(dc, x, y, false); }

void Picture::DrawTransparent(HDC dc, int x, int y) const { Blend(dc, x, y, true); }

void Picture::Blend(HDC dc, int x, int y, bool keyed) const {
    if (!bitmap_) return;
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, bitmap_.get());
    if (keyed && !alpha_) {
        // GetPixel counts rows from the top, so height_ - 1 is the bottom row.
        const COLORREF key = GetPixel(source, 0, height_ - 1);
        TransparentBlt(dc, x, y, width_, height_, source, 0, 0, width_, height_, key);
    } else if (alpha_) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, x, y, width_, height_, source, 0, 0, width_, height_, blend);
    } else {
        BitBlt(dc, x, y, width_, height_, source, 0, 0, SRCCOPY);
    }
    // The bitmap must leave this DC before the DC goes, since it can be selected into only one DC
    // at a time and the next draw selects it again.
    SelectObject(source, old);
    DeleteDC(source);
}

}  // namespace controls
