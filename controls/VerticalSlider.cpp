/*
 * Runs a slider as a control window whose state, a Slider, is looked up from the window at each
 * message. SliderProc passes mouse, timer and key messages to it; they turn rows and keys into
 * values through SliderLayout and meet in Slider::SetValue, which stores, repaints and notifies. A
 * press takes the capture and starts a drag, and losing the capture ends it, whatever the cause.
 * VerticalSlider itself holds just the window handle, so its copies act on the same slider.
 */
#include "controls/VerticalSlider.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <optional>

#include "controls/ParentBackground.h"
#include "controls/Picture.h"
#include "controls/SliderLogic.h"
#include "resources/pictures/PictureIds.h"

namespace controls {

namespace {

constexpr char kClassName[] = "VornasheenVerticalSlider";
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatMilliseconds = 400;
// The groove: a dark line with a light one beside it, cut into the teal.
constexpr COLORREF kGrooveShadow = RGB(0, 62, 64), kGrooveLight = RGB(110, 196, 192);

std::optional<SliderKey> SliderKeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_UP: return SliderKey::Up;
        case VK_DOWN: return SliderKey::Down;
        case VK_HOME: return SliderKey::Home;
        case VK_END: return SliderKey::End;
        default: return std::nullopt;
    }
}

void FillColumn(HDC dc, int x, int top, int bottom, COLORREF colour) {
    const RECT line{x, top, x + 1, bottom};
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);  // a solid fill without a brush
    SetBkColor(dc, old);
}

struct Slider {
    explicit Slider(const VerticalSlider::CreateArgs& args)
        : layout(args.minimum, args.maximum, args.place.width, args.place.height),
          value(layout.Clamp(args.value)),
          showTicks(args.showTicks),
          onChange(args.onChange),
          thumb(args.instance, PICTURE_SLIDER_THUMB),
          tick(args.instance, PICTURE_SLIDER_TICK) {}

    enum class Drag { None, Thumb, Track };

    HWND window = nullptr;
    SliderLayout layout;
    int value;
    bool showTicks;
    std::function<void(int)> onChange;
    Picture thumb, tick;
    Drag drag = Drag::None;
    int grabOffset = 0;                       // pointer row minus thumb top, dragging the thumb
    SliderHit repeatSide = SliderHit::Thumb;  // the side of the track being held
    int pointerY = 0;                         // while the track is held

    void SetValue(int newValue) {
        newValue = layout.Clamp(newValue);
        if (newValue == value) return;
        // Stored before the callback runs, so that a handler reading Value sees the new number.
        // The early return above also ends the recursion when a handler sets the same value again.
        value = newValue;
        // No erase is asked for: Paint lays the parent's background over the old thumb first.
        InvalidateRect(window, nullptr, FALSE);
        if (onChange) onChange(value);
    }

    void Paint(HDC dc, const RECT&) const {
        PaintParentBackground(window, dc);
        // At width 29 the thumb starts at column 10, so the groove takes columns 13 and 14, the
        // middle two of its eight. It starts a row inside the thumb's highest place and ends a row
        // inside its lowest, so a thumb at either limit covers that end.
        const int grooveX = layout.ThumbLeft() + SliderLayout::kThumbWidth / 2 - 1;
        const int grooveTop = layout.ThumbTop(layout.Maximum()) + 1;
        const int grooveBottom = layout.ThumbTop(layout.Minimum()) + SliderLayout::kThumbHeight - 1;
        FillColumn(dc, grooveX, grooveTop, grooveBottom, kGrooveShadow);
        FillColumn(dc, grooveX + 1, grooveTop, grooveBottom, kGrooveLight);
        if (showTicks) {
            for (const int tickValue : layout.TickValues()) {
                tick.Draw(dc, layout.LeftTickX(), layout.TickTop(tickValue));
                tick.Draw(dc, layout.RightTickX(), layout.TickTop(tickValue));
            }
        }
        thumb.Draw(dc, layout.ThumbLeft(), layout.ThumbTop(value));
    }

    void OnLButtonDown(int y) {
        SetFocus(window);
        // With the capture held, moves and the release still arrive when the pointer leaves the
        // control.
        SetCapture(window);
        const SliderHit hit = layout.HitTest(y, value);
        if (hit == SliderHit::Thumb) {
            drag = Drag::Thumb;
            // Keeps the thumb from jumping to the pointer: pressed 3 rows below its top, it keeps
            // its top 3 rows above the pointer during the drag.
            grabOffset = y - layout.ThumbTop(value);
            return;
        }
        drag = Drag::Track;
        repeatSide = hit;
        pointerY = y;
        SetValue(layout.StepToward(hit, value));
        SetTimer(window, kRepeatTimer, kRepeatMilliseconds, nullptr);
    }

    void OnMouseMove(int y) {
        if (drag == Drag::Thumb)
            SetValue(layout.ValueAt(y - grabOffset));
        else if (drag == Drag::Track)
            pointerY = y;
    }

    // Steps only while the pointer is still beyond the thumb on the side
    // first pressed: the thumb stops under the pointer and moves on if the
    // pointer moves further.
    void OnTimer() {
        // HitTest uses the value as the last step left it. Once the thumb has reached or passed
        // the pointer the side no longer matches, so it cannot swing back and forth; the timer
        // keeps running until EndDrag.
        if (drag == Drag::Track && layout.HitTest(pointerY, value) == repeatSide)
            SetValue(layout.StepToward(repeatSide, value));
    }

    void EndDrag() {
        if (drag == Drag::Track) KillTimer(window, kRepeatTimer);
        drag = Drag::None;
    }

    // True for the four slider keys even when the value is already at its end, so such a press
    // does not go on to DefWindowProcA.
    bool OnKeyDown(WPARAM virtualKey) {
        const std::optional<SliderKey> key = SliderKeyOf(virtualKey);
        if (!key) return false;
        SetValue(layout.AfterKey(*key, value));
        return true;
    }
};

LRESULT CALLBACK SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Slider* slider = StateOf<Slider>(window, message, lParam);
    if (!slider) return DefWindowProcA(window, message, wParam, lParam);
    if (LRESULT result; HandleControlBasics(window, message, wParam, *slider, result)) return result;
    switch (message) {
        case WM_LBUTTONDOWN: slider->OnLButtonDown(GET_Y_LPARAM(lParam)); return 0;
        // The row is signed: with the mouse captured and above the control it is negative, and
        // ValueAt clamps the result.
        case WM_MOUSEMOVE: slider->OnMouseMove(GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();  // WM_CAPTURECHANGED ends the drag
            return 0;
        case WM_CAPTURECHANGED: slider->EndDrag(); return 0;
        case WM_TIMER:
            if (wParam == kRepeatTimer) {
                slider->OnTimer();
                return 0;
            }
            break;
        case TBM_GETPOS:  // read-only, so that other processes can watch the value
            return slider->value;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;  // a dialog-style tab loop must leave Up and Down to the slider
        case WM_KEYDOWN:
            if (slider->OnKeyDown(wParam)) return 0;
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

VerticalSlider VerticalSlider::Create(HWND parent, const CreateArgs& args) {
    return VerticalSlider(CreateControl(args.instance, kClassName, SliderProc, parent, WS_TABSTOP, args.place, "",
                                        std::make_unique<Slider>(args)));
}

int VerticalSlider::Value() const {
    const Slider* slider = StateOf<Slider>(window_);
    // 0 is returned when the handle has no slider behind it; SetValue then does nothing.
    return slider ? slider->value : 0;
}

void VerticalSlider::SetValue(int value) const {
    if (Slider* slider = StateOf<Slider>(window_)) slider->SetValue(value);
}

}  // namespace controls
