// What the mouse is doing to a clickable control, apart from drawing: whether
// it hovers, whether the left button went down on the control and is still
// held, and so whether the control shows pressed and whether a release
// clicks. Shared by the caption button and the LED label.
#pragma once

namespace controls {

enum class FrameMode { None, Hover };
enum class Frame { None, Raised, Sunken };

struct ButtonLook {
    Frame frame;
    int offset;  // the content's shift right and down, in pixels
    bool operator==(const ButtonLook&) const = default;
};

class PointerState {
public:
    // Inside: the pointer is over the control. While the button is held the
    // control keeps the mouse captured and learns of moves outside too.
    void MouseMove(bool inside);
    void MouseLeave();
    void ButtonDown();
    // True when this release clicks: the press began on the control and
    // the pointer is back over it.
    bool ButtonUp(bool inside);
    void CaptureLost();

    bool Hovered() const { return over_; }
    bool Held() const { return held_; }
    bool Pressed() const { return held_ && over_; }

    // Shown pressed: one pixel further right and down, and with a hover
    // frame sunken; hovered and not pressed: a raised hover frame.
    ButtonLook Look(FrameMode mode) const;

private:
    bool over_ = false;
    bool held_ = false;
};

}  // namespace controls
