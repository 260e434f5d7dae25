// A window's layout as data: one row per control, in the columns of the
// layout tables the windows are described by (control, kind, parent, place,
// size, caption, font, colour, shown at start, handler), then the settings
// that only some kinds have. Rows come in creation order: a later row lies
// above the earlier siblings it overlaps.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <exception>

#include "controls/CaptionText.h"

namespace ui {

class TForm;

enum class Kind {
    Label,          // sized to its text
    Panel,          // fill and bevel, no caption
    Picture,        // sized to its picture; without one, an empty spacer
    StaticText,     // sunken border, fixed size
    PushButton,     // the standard button
    ToolBar,        // a banner: fill, etched edges left, top and right, border 2
    ScrollBox,      // no border, vertical scroll bar
    Shape,          // a filled bar
    Slider,         // controls::VerticalSlider
    CaptionButton,  // controls::CaptionButton
    Meter,          // controls::SegmentedMeter
    Led,            // controls::LedLabel
};

enum class Bevel { None, Lowered, Raised };

// Font.height 0 is the window font; colour is the text colour.
struct Font {
    int height = 0;
    bool bold = false;
    bool italic = false;
    COLORREF colour = CLR_INVALID;  // the window font's colour
};

inline constexpr COLORREF kParentColour = CLR_INVALID;

struct Look {
    Bevel bevel = Bevel::None;
    bool transparent = false;
    bool centred = false;
    bool cancel = false;                      // PushButton: Escape clicks it
    bool hoverFrame = false;                  // CaptionButton
    bool lit = false;                         // Led
    int picture = 0;                          // Picture, CaptionButton: a resource id
    int minimum = 0, maximum = 0, value = 0;  // Slider
};

// The form handles the control's one event: click (buttons, LEDs), change
// (sliders) or double click (static texts).
using Handler = void (*)(TForm& form);

struct Point {
    int x = 0, y = 0;
};
struct Size {
    int width = 0, height = 0;
};

struct LayoutRow {
    const char* control;
    Kind kind;
    const char* parent;  // "window" for the form itself
    Point place;
    Size size;
    const char* caption = "";
    Font font{};
    COLORREF colour = kParentColour;  // background
    bool shown = true;
    Handler handler = nullptr;
    Look look{};
};

inline constexpr char kWindow[] = "window";

struct FormSettings {
    const char* caption;
    Size size;
    bool clientSize;  // size is the client area's, not the outer frame's
    COLORREF colour;
    controls::FontSpec font;
    COLORREF fontColour;
};

// Shows an error that leaves an event handler, as the toolkit does.
void ShowHandlerError(const std::exception& error);

namespace detail {
template <class Method>
struct MethodOwner;
template <class Owner>
struct MethodOwner<void (Owner::*)()> {
    using type = Owner;
};
}  // namespace detail

// The handler column's entry for a method of the form: On<&TForm1::btnselClick>.
template <auto Method>
void On(TForm& form) {
    using Owner = typename detail::MethodOwner<decltype(Method)>::type;
    try {
        (static_cast<Owner&>(form).*Method)();
    } catch (const std::exception& error) {
        ShowHandlerError(error);
    }
}

}  // namespace ui

#endif
