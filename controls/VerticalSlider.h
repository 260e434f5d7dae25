// An image-based vertical slider: a thumb picture riding a groove between two
// rulers of tick pictures, minimum at the bottom, step 1. The thumb can be
// dragged; a press on the track above or below it steps one towards the
// pointer at once and again every 400 ms while the button is held, until the
// thumb reaches the pointer; Up and Down step by one, Home and End jump to
// the minimum and the maximum.
#pragma once

#include <windows.h>

#include <functional>

#include "controls/ControlWindow.h"

namespace controls {

class VerticalSlider {
public:
    struct CreateArgs {
        HINSTANCE instance = nullptr;  // holds the pictures; the class is registered for it
        Placement place{.width = 29, .height = 85};
        int minimum = 0, maximum = 10, value = 0;
        bool showTicks = true;
        // At every change of Value, while dragging too, and also for SetValue;
        // never when a new value equals the old one.
        std::function<void(int value)> onChange{};
    };

    static VerticalSlider Create(HWND parent, const CreateArgs& args);

    explicit VerticalSlider(HWND window = nullptr) : window_(window) {}
    HWND Handle() const { return window_; }

    int Value() const;
    // Clamped to the range first.
    void SetValue(int value) const;

private:
    HWND window_;
};

}  // namespace controls
