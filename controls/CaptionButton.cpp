/*
 * Runs a push button as a window whose heap-allocated state is attached at creation and freed at
 * WM_NCDESTROY. ButtonProc looks that state up for each message and passes mouse messages to it,
 * where PointerState turns them into hover, press and click. Update invalidates the window when
 * such an event changes the look, and the WM_PAINT that follows derives frame and offset again
 * from the same PointerState. Click and the setters reach the state through the window handle and
 * do nothing when there is none.
 */
#include "controls/CaptionButton.h"

#include <windowsx.h>

#include <memory>

#include "controls/ParentBackground.h"
#include "controls/Picture.h"

namespace controls {

namespace {

constexpr char kClassName[] = "VornasheenCaptionButton";

struct Button {
    explicit Button(const CaptionButton::CreateArgs& args)
        : font(CreateCaptionFont(args.font)),
          textColour(args.textColour),
          picture(args.pictureId ? Picture(args.instance, args.pictureId) : Picture()),
          frame(args.frame),
          onClick(args.onClick) {}

    HWND window = nullptr;
    GdiHandle<HFONT> font;
    COLORREF textColour;
    Picture picture;
    FrameMode frame;
    std::function<void()> onClick;
    PointerState pointer;
    bool trackingLeave = false;  // a WM_MOUSELEAVE is on order

    void Paint(HDC dc, const RECT& client) const {
        PaintParentBackground(window, dc);
        const ButtonLook look = pointer.Look(frame);
        RECT content = client;
        OffsetRect(&content, look.offset, look.offset);
        if (picture) {
            // The picture is centred by the client size, then shifted by the offset held in
            // content: in a client 75 wide, a picture 25 wide starts at (75 - 25) / 2 = 25, or at
            // 26 while pressed.
            picture.Draw(dc, content.left + (client.right - picture.Width()) / 2,
                         content.top + (client.bottom - picture.Height()) / 2);
        }
        DrawCaption(dc, WindowText(window), content, font.get(), textColour, DT_CENTER);
        if (look.frame != Frame::None) {
            RECT edge = client;
            DrawEdge(dc, &edge, look.frame == Frame::Raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        }
    }

    // Applies a pointer event and repaints only if the look changed.
    template <class Event>
    void Update(Event&& event) {
        const ButtonLook before = pointer.Look(frame);
        event();
        if (pointer.Look(frame) != before) InvalidateRect(window, nullptr, FALSE);
    }

    // The coordinates are read as signed, since captured moves can lie left of or above the client
    // area. PtInRect leaves out the right and bottom edges: in a client 75 wide, x = 74 is inside
    // and 75 is not.
    bool Inside(LPARAM lParam) const {
        RECT client;
        GetClientRect(window, &client);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return PtInRect(&client, point);
    }

    void OnMouseMove(LPARAM lParam) {
        const bool inside = Inside(lParam);
        if (inside && !trackingLeave) {
            // Without it a pointer that leaves quickly sends no last move
            // outside, and the hover frame would stay.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
        Update([&] { pointer.MouseMove(inside); });
    }

    void OnMouseLeave() {
        // A leave request is used up once its message arrives, so the next move inside has to
        // order a new one.
        trackingLeave = false;
        Update([&] { pointer.MouseLeave(); });
    }

    void OnLButtonDown() {
        SetCapture(window);
        Update([&] { pointer.ButtonDown(); });
    }

    void OnLButtonUp(LPARAM lParam) {
        const bool inside = Inside(lParam);
        bool clicked = false;
        // Must come before ReleaseCapture, which sends WM_CAPTURECHANGED at once: CaptureLost
        // would clear the held flag first and ButtonUp would then report no click.
        Update([&] { clicked = pointer.ButtonUp(inside); });
        ReleaseCapture();
        if (clicked && onClick) onClick();  // last: the handler may hide or destroy the button
    }

    void OnCaptureChanged() {
        Update([&] { pointer.CaptureLost(); });
    }
};

LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Button* button = StateOf<Button>(window, message, lParam);
    if (!button) return DefWindowProcA(window, message, wParam, lParam);
    // At WM_NCDESTROY this call deletes the state and returns false, so nothing below may use
    // button for that message.
    if (LRESULT result; HandleControlBasics(window, message, wParam, *button, result)) return result;
    switch (message) {
        case WM_SETTEXT: return SetCaptionText(window, wParam, lParam);
        case WM_MOUSEMOVE: button->OnMouseMove(lParam); return 0;
        case WM_MOUSELEAVE: button->OnMouseLeave(); return 0;
        case WM_LBUTTONDOWN: button->OnLButtonDown(); return 0;
        case WM_LBUTTONUP: button->OnLButtonUp(lParam); return 0;
        case WM_CAPTURECHANGED: button->OnCaptureChanged(); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

CaptionButton CaptionButton::Create(HWND parent, const CreateArgs& args) {
    return CaptionButton(CreateControl(args.instance, kClassName, ButtonProc, parent, 0, args.place,
                                       args.caption.c_str(), std::make_unique<Button>(args)));
}

void CaptionButton::Click() const {
    if (const Button* button = StateOf<Button>(window_); button && button->onClick) button->onClick();
}

void CaptionButton::SetFont(const FontSpec& font) const {
    if (Button* button = StateOf<Button>(window_)) {
        // Assigning deletes the previous font; no DC still holds it, because DrawCaption selects
        // the old font back before it returns.
        button->font = CreateCaptionFont(font);
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void CaptionButton::SetTextColour(COLORREF colour) const {
    if (Button* button = StateOf<Button>(window_)) {
        button->textColour = colour;
        InvalidateRect(window_, nullptr, FALSE);
    }
}

}  // namespace controls
