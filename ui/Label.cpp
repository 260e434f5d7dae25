// Labels size themselves to their text whenever it changes (WM_SETTEXT), as
// the layout's "sized to its text" asks; a transparent one shows what lies
// below it instead of its colour.
#include "controls/ParentBackground.h"
#include "ui/KindWindow.h"

namespace ui {

namespace {

// State of one label window; KindProc calls Paint and Handle on it.
struct Label {
    explicit Label(const ControlArgs& args)
        : font(controls::CreateCaptionFont(args.font)),
          textColour(args.textColour),
          colour(args.colour),
          transparent(args.look.transparent) {}

    HWND window = nullptr;
    controls::GdiHandle<HFONT> font;
    COLORREF textColour, colour;
    bool transparent;

    void Paint(HDC dc, const RECT& client) const {
        if (transparent)
            controls::PaintParentBackground(window, dc);
        else
            FillSolid(dc, client, colour);
        controls::DrawCaption(dc, controls::WindowText(window), client, font.get(), textColour, DT_LEFT);
    }

    // Resizes the window to one line of its current text. The width comes from the text and the
    // height from the font, so an empty label is 0 wide but still one line high.
    void FitText() const {
        const std::string text = controls::WindowText(window);
        HDC dc = GetDC(window);
        // A fresh device context holds the system font, which would give the wrong measurements.
        const HGDIOBJ old = SelectObject(dc, font.get());
        RECT box{0, 0, 0, 0};
        // DT_NOPREFIX counts an ampersand as an ordinary character instead of an underline mark.
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        SetWindowPos(window, nullptr, 0, 0, box.right, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        switch (message) {
            case WM_CREATE:
                // The caption given at creation does not arrive as WM_SETTEXT, so the first fit
                // happens here.
                FitText();
                result = 0;
                return true;
            case WM_SETTEXT:
                // The text must be stored first, because FitText reads it back from the window.
                result = controls::SetCaptionText(window, wParam, lParam);
                FitText();
                return true;
        }
        return PassPresses(message, result);
    }
};

}  // namespace

HWND CreateLabel(HWND parent, const ControlArgs& args) {
    return CreateKind<Label>("VornasheenLabel", 0, parent, args, args.place, args.caption.c_str());
}

}  // namespace ui
