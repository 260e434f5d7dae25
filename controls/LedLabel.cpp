/*
 * Shows an on/off state as one of two pictures beside a caption and reports clicks to a handler.
 * LedProc finds the state attached to the window and routes messages to it; a press captures the
 * mouse, and the release decides through PointerState whether it was a click. The lit flag is
 * changed by SetLit alone, so a handler that wants a toggle has to call it.
 */
#include "controls/LedLabel.h"

#include <windowsx.h>

#include <memory>

#include "controls/ParentBackground.h"
#include "controls/Picture.h"
#include "controls/PointerState.h"
#include "resources/pictures/PictureIds.h"

namespace controls {

namespace {

constexpr char kClassName[] = "VornasheenLedLabel";

struct Led {
    explicit Led(const LedLabel::CreateArgs& args)
        : font(CreateCaptionFont(args.font)),
          textColour(args.textColour),
          lit(args.lit),
          onClick(args.onClick),
          litPicture(args.instance, PICTURE_LED_LIT),
          unlitPicture(args.instance, PICTURE_LED_UNLIT) {}

    HWND window = nullptr;
    GdiHandle<HFONT> font;
    COLORREF textColour;
    bool lit;
    std::function<void()> onClick;
    Picture litPicture, unlitPicture;
    PointerState pointer;  // for the click only; the LED shows no pressed state

    void Paint(HDC dc, const RECT& client) const {
        PaintParentBackground(window, dc);
        const Picture& led = lit ? litPicture : unlitPicture;
        // Centres the picture vertically: 13 rows in a client 17 high start at (17 - 13) / 2 = 2.
        led.Draw(dc, client.left, client.top + (client.bottom - client.top - led.Height()) / 2);
        RECT caption = client;
        caption.left = LedLabel::kCaptionLeft;
        DrawCaption(dc, WindowText(window), caption, font.get(), textColour, DT_LEFT);
    }

    void OnLButtonUp(LPARAM lParam) {
        RECT client;
        GetClientRect(window, &client);
        // The position is tested here because this control handles no mouse moves. ButtonUp has to
        // run before ReleaseCapture, whose WM_CAPTURECHANGED clears the held flag and would lose
        // the click.
        const bool clicked = pointer.ButtonUp(PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
        ReleaseCapture();
        if (clicked && onClick) onClick();
    }
};

LRESULT CALLBACK LedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Led* led = StateOf<Led>(window, message, lParam);
    if (!led) return DefWindowProcA(window, message, wParam, lParam);
    if (LRESULT result; HandleControlBasics(window, message, wParam, *led, result)) return result;
    switch (message) {
        case WM_SETTEXT: return SetCaptionText(window, wParam, lParam);
        case WM_LBUTTONDOWN:
            // With the mouse captured, the release arrives here even when it happens outside the
            // control, so the press is always ended.
            SetCapture(window);
            led->pointer.ButtonDown();
            return 0;
        case WM_LBUTTONUP: led->OnLButtonUp(lParam); return 0;
        case WM_CAPTURECHANGED: led->pointer.CaptureLost(); return 0;
        case BM_GETCHECK:  // read-only, so that other processes can watch the switch
            return led->lit ? BST_CHECKED : BST_UNCHECKED;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

LedLabel LedLabel::Create(HWND parent, const CreateArgs& args) {
    return LedLabel(CreateControl(args.instance, kClassName, LedProc, parent, 0, args.place, args.caption.c_str(),
                                  std::make_unique<Led>(args)));
}

bool LedLabel::Lit() const {
    const Led* led = StateOf<Led>(window_);
    return led && led->lit;
}

void LedLabel::SetLit(bool lit) const {
    Led* led = StateOf<Led>(window_);
    // Setting the value it already has causes no repaint, so callers may set it as often as they
    // like.
    if (led && led->lit != lit) {
        led->lit = lit;
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void LedLabel::SetFont(const FontSpec& font) const {
    if (Led* led = StateOf<Led>(window_)) {
        // The previous font is deleted by this assignment, which is fine between paints, as
        // DrawCaption leaves no font of ours selected.
        led->font = CreateCaptionFont(font);
        InvalidateRect(window_, nullptr, FALSE);
    }
}

}  // namespace controls
