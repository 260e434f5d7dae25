/*
 * Keeps two flags, pointer over and button held, and derives press, click and look from them, so
 * no separate pressed state can fall out of step.
 */
#include "controls/PointerState.h"

namespace controls {

void PointerState::MouseMove(bool inside) { over_ = inside; }

void PointerState::MouseLeave() { over_ = false; }

// A press also counts as hovering, since it may arrive without a move before it.
void PointerState::ButtonDown() {
    held_ = true;
    over_ = true;
}

bool PointerState::ButtonUp(bool inside) {
    const bool clicked = held_ && inside;
    held_ = false;
    over_ = inside;
    return clicked;
}

void PointerState::CaptureLost() { held_ = false; }

ButtonLook PointerState::Look(FrameMode mode) const {
    const int offset = Pressed() ? 1 : 0;
    if (mode == FrameMode::None) return {Frame::None, offset};
    if (Pressed()) return {Frame::Sunken, offset};
    return {over_ ? Frame::Raised : Frame::None, offset};
}

}  // namespace controls
