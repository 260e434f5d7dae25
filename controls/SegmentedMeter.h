// A vertical segmented level meter: a Position from 0 to 100 shown as ten
// equal segments stacked from the bottom up, lit dark red, unlit teal, with
// one-pixel teal separators and no bevel; on the teal panel only the lit
// ones show.
#pragma once

#include <windows.h>

#include "controls/ControlWindow.h"

namespace controls {

class SegmentedMeter {
public:
    static constexpr COLORREF kLit = RGB(168, 0, 0);
    static constexpr COLORREF kUnlit = RGB(0, 128, 128);

    struct CreateArgs {
        HINSTANCE instance = nullptr;  // the class is registered for it
        Placement place{.width = 13, .height = 93};
        int position = 0;
    };

    static SegmentedMeter Create(HWND parent, const CreateArgs& args);

    explicit SegmentedMeter(HWND window = nullptr) : window_(window) {}
    HWND Handle() const { return window_; }

    int Position() const;
    // Kept as given; positions beyond 0..100 light none or all. Invalidates
    // only when the number of lit segments changes; RepaintNow shows it at
    // once.
    void SetPosition(int position) const;

private:
    HWND window_;
};

}  // namespace controls
