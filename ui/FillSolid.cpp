/*
 * Fills a box by drawing empty opaque text, then restores the background colour.
 */
#include "ui/ControlArgs.h"

namespace ui {

void FillSolid(HDC dc, const RECT& box, COLORREF colour) {
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

}  // namespace ui
