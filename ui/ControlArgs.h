// What the window layer's own control kinds are made from: a layout row with
// its font, colours and handler resolved against the form and the parent.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <functional>
#include <string>

#include "controls/CaptionText.h"
#include "controls/ControlWindow.h"
#include "ui/Layout.h"

namespace ui {

struct ControlArgs {
    HINSTANCE instance = nullptr;  // holds the pictures; classes are registered for it
    controls::Placement place{};
    std::string caption{};
    controls::FontSpec font{};
    COLORREF textColour = 0;
    COLORREF colour = 0;  // background
    Look look{};
    std::function<void()> handler{};
};

HWND CreateLabel(HWND parent, const ControlArgs& args);
HWND CreatePanel(HWND parent, const ControlArgs& args);
HWND CreatePictureBox(HWND parent, const ControlArgs& args);
HWND CreateStaticText(HWND parent, const ControlArgs& args);
HWND CreatePushButton(HWND parent, const ControlArgs& args, HFONT font);
HWND CreateToolBar(HWND parent, const ControlArgs& args);
HWND CreateScrollBox(HWND parent, const ControlArgs& args);
HWND CreateShape(HWND parent, const ControlArgs& args);

// Where a tool bar's children start: inside its edge (2) and border (2).
inline constexpr Point kToolBarContentOrigin{4, 4};

// A solid fill without a brush.
void FillSolid(HDC dc, const RECT& box, COLORREF colour);

}  // namespace ui

#endif
