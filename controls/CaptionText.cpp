/*
 * Creates caption fonts, draws one line of text and reads a window's caption. Drawing puts back
 * the DC's font, background mode and text colour, so callers can go on using the DC.
 */
#include "controls/CaptionText.h"

namespace controls {

GdiHandle<HFONT> CreateCaptionFont(const FontSpec& font) {
    // A negative height asks for the character height rather than the cell
    // height: https://learn.microsoft.com/windows/win32/api/wingdi/ns-wingdi-logfonta
    return GdiHandle<HFONT>(CreateFontA(-font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic, FALSE,
                                        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                        DEFAULT_PITCH | FF_SWISS, font.face.c_str()));
}

void DrawCaption(HDC dc, const std::string& text, RECT box, HFONT font, COLORREF colour, UINT format) {
    const HGDIOBJ oldFont = SelectObject(dc, font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, colour);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

std::string WindowText(HWND window) {
    // The extra character is room for the terminator that GetWindowTextA writes. The returned
    // count leaves it out, so "Melt" takes a buffer of 5 and is cut back to 4; an empty caption
    // ends as an empty string.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace controls
