// Makes a form's controls from its layout rows, in row order. Each control is
// put on top of its siblings as it is made, so later rows lie above earlier
// ones; each carries its layout name.
#include <unordered_map>

#include "controls/CaptionButton.h"
#include "controls/LedLabel.h"
#include "controls/SegmentedMeter.h"
#include "controls/VerticalSlider.h"
#include "ui/ControlArgs.h"
#include "ui/ControlHooks.h"
#include "ui/Form.h"
#include "ui/ModuleInstance.h"

namespace ui {

namespace {

// What later rows need to know about a control already made, or about the form's window itself.
struct ParentInfo {
    HWND window;
    // Already resolved, never kParentColour, so a colour passes down through any depth of nesting.
    COLORREF colour;
    Point origin;        // where its children's places start
    bool sizesChildren;  // a tool bar
};

// Picks the factory for a row's kind; a null result makes BuildLayout give up.
HWND CreateOfKind(Kind kind, HWND parent, const ControlArgs& args) {
    switch (kind) {
        case Kind::Label: return CreateLabel(parent, args);
        case Kind::Panel: return CreatePanel(parent, args);
        case Kind::Picture: return CreatePictureBox(parent, args);
        case Kind::StaticText: return CreateStaticText(parent, args);
        case Kind::ToolBar: return CreateToolBar(parent, args);
        case Kind::ScrollBox: return CreateScrollBox(parent, args);
        case Kind::Shape: return CreateShape(parent, args);
        case Kind::Slider:
            return controls::VerticalSlider::Create(parent, {.instance = args.instance,
                                                             .place = args.place,
                                                             .minimum = args.look.minimum,
                                                             .maximum = args.look.maximum,
                                                             .value = args.look.value,
                                                             .showTicks = true,
                                                             .onChange =
                                                                 [handler = args.handler](int) {
                                                                     // The slider's new value is dropped here, so a
                                                                     // handler has to read it from the control. The test
                                                                     // matters because a row may have no handler.
                                                                     if (handler) handler();
                                                                 }})
                .Handle();
        case Kind::CaptionButton:
            return controls::CaptionButton::Create(
                       parent, {.instance = args.instance,
                                .place = args.place,
                                .caption = args.caption,
                                .font = args.font,
                                .textColour = args.textColour,
                                .pictureId = args.look.picture,
                                .frame = args.look.hoverFrame ? controls::FrameMode::Hover : controls::FrameMode::None,
                                .onClick = args.handler})
                .Handle();
        case Kind::Meter:
            // Only the place reaches a meter: a caption, font, colour or handler in its row has no
            // effect.
            return controls::SegmentedMeter::Create(parent, {.instance = args.instance, .place = args.place}).Handle();
        case Kind::Led:
            return controls::LedLabel::Create(parent, {.instance = args.instance,
                                                       .place = args.place,
                                                       .caption = args.caption,
                                                       .font = args.font,
                                                       .textColour = args.textColour,
                                                       .lit = args.look.lit,
                                                       .onClick = args.handler})
                .Handle();
        case Kind::PushButton: break;  // the form makes these: it keeps their font and runs their clicks
    }
    return nullptr;
}

}  // namespace

// Returns false at the first control that can't be made; those from earlier rows stay in place and
// registered.
bool TForm::BuildLayout(std::span<const LayoutRow> rows) {
    // Seeded with the form's window, so that rows can name kWindow as their parent from the start.
    std::unordered_map<std::string, ParentInfo> parents{{kWindow, {handle_, settings_.colour, {0, 0}, false}}};
    int id = 0;
    for (const LayoutRow& row : rows) {
        // A parent's row has to come before its children's: at() throws for a name not yet made.
        const ParentInfo parent = parents.at(row.parent);
        ControlArgs args;
        args.instance = ModuleInstance();
        // Row places are relative to the parent's content: with an origin of (4, 2), a row at (10,
        // 0) lands at (14, 2). Ids count up from 1 in row order, so moving a row renumbers those
        // after it.
        args.place = {parent.origin.x + row.place.x,
                      parent.origin.y + row.place.y,
                      row.size.width,
                      row.size.height,
                      ++id,
                      row.shown};
        args.caption = row.caption;
        // A height of 0 selects the form's font whole, and the row's bold and italic are then
        // ignored.
        args.font = row.font.height ? controls::FontSpec{"Arial", row.font.height, row.font.bold, row.font.italic}
                                    : settings_.font;
        // Chosen apart from the font, so a row can recolour its text and still use the form's
        // font.
        args.textColour = row.font.colour == CLR_INVALID ? settings_.fontColour : row.font.colour;
        args.colour = row.colour == kParentColour ? parent.colour : row.colour;
        args.look = row.look;
        // The callback outlives this loop, so it copies the row's handler; it also holds the
        // form's address, which must stay valid while controls can call it.
        if (row.handler) args.handler = [this, handler = row.handler] { handler(*this); };

        HWND control = nullptr;
        if (row.kind == Kind::PushButton) {
            // The form keeps the font, since the button is given only the raw handle.
            fonts_.push_back(controls::CreateCaptionFont(args.font));
            control = CreatePushButton(parent.window, args, fonts_.back().get());
            commands_.push_back({control, args.handler});
            // If several rows are marked cancel, the last one wins.
            if (row.look.cancel) cancelButton_ = control;
        } else {
            control = CreateOfKind(row.kind, parent.window, args);
        }
        if (!control) return false;
        // A tool bar makes its controls as tall as its buttons, whatever
        // their pictures: the row's size.
        const UINT keepSize = parent.sizesChildren ? 0 : SWP_NOSIZE;
        SetWindowPos(control, HWND_TOP, 0, 0, row.size.width, row.size.height, SWP_NOMOVE | keepSize | SWP_NOACTIVATE);
        AdoptControl(control, row.control);
        // A repeated name replaces the earlier entry here and in parents, so later children go to
        // the newer control.
        controls_[row.control] = control;
        const bool toolBar = row.kind == Kind::ToolBar;
        parents[row.control] = {control, args.colour, toolBar ? kToolBarContentOrigin : Point{}, toolBar};
    }
    return true;
}

}  // namespace ui
