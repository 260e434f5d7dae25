// The captions of the controls: a font given as the layout gives it (face,
// character height in pixels, bold), and a line of text drawn in it over
// whatever the control has painted.
#pragma once

#include <windows.h>

#include <string>

#include "controls/GdiHandle.h"

namespace controls {

struct FontSpec {
    std::string face = "Arial";
    int height = 11;  // character height in pixels, not points
    bool bold = false;
    bool italic = false;
};

GdiHandle<HFONT> CreateCaptionFont(const FontSpec& font);

// One line, no background, no & prefixes; `format` places it in `box`
// (DT_CENTER, DT_LEFT, ...; DT_VCENTER | DT_SINGLELINE are always added).
void DrawCaption(HDC dc, const std::string& text, RECT box, HFONT font, COLORREF colour, UINT format);

// The window text of a control, which is its caption.
std::string WindowText(HWND window);

}  // namespace controls
