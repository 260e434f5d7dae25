// A flat transparent caption button: it draws no background of its own, only
// an optional picture and its caption, both centred, over whatever lies
// below it; while pressed both sit one pixel further right and down. With a
// hover frame it shows a raised frame while the mouse is over it and a
// sunken one while pressed. A release over the button clicks it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "controls/CaptionText.h"
#include "controls/ControlWindow.h"
#include "controls/PointerState.h"

namespace controls {

class CaptionButton {
public:
    struct CreateArgs {
        HINSTANCE instance = nullptr;  // holds the picture; the class is registered for it
        Placement place{.width = 75, .height = 25};
        std::string caption{};  // the window text; WM_SETTEXT changes it
        FontSpec font{};
        COLORREF textColour = RGB(255, 255, 255);
        int pictureId = 0;  // drawn under the caption; 0 for none
        FrameMode frame = FrameMode::None;
        std::function<void()> onClick{};
    };

    static CaptionButton Create(HWND parent, const CreateArgs& args);

    explicit CaptionButton(HWND window = nullptr) : window_(window) {}
    HWND Handle() const { return window_; }

    // Runs the click handler as a click would, whether the button is shown
    // or hidden.
    void Click() const;

    void SetFont(const FontSpec& font) const;
    void SetTextColour(COLORREF colour) const;

private:
    HWND window_;
};

}  // namespace controls
