// An LED indicator with a caption: a 12 x 13 LED picture at the left,
// bright red when lit and dark red when not, and the caption from x = 15,
// both vertically centred, over whatever lies below the control. A click
// anywhere on it calls onClick; it does not toggle by itself.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "controls/CaptionText.h"
#include "controls/ControlWindow.h"

namespace controls {

class LedLabel {
public:
    static constexpr int kCaptionLeft = 15;

    struct CreateArgs {
        HINSTANCE instance = nullptr;  // holds the LED pictures; the class is registered for it
        Placement place{.width = 65, .height = 17};
        std::string caption{};  // the window text; WM_SETTEXT changes it
        FontSpec font{};        // the tool window's: Arial 11, regular
        COLORREF textColour = RGB(255, 255, 255);
        bool lit = true;
        std::function<void()> onClick{};
    };

    static LedLabel Create(HWND parent, const CreateArgs& args);

    explicit LedLabel(HWND window = nullptr) : window_(window) {}
    HWND Handle() const { return window_; }

    bool Lit() const;
    void SetLit(bool lit) const;
    void SetFont(const FontSpec& font) const;

private:
    HWND window_;
};

}  // namespace controls
