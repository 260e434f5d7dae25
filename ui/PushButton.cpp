// The standard push button. Its click reaches the form as WM_COMMAND through
// the panels between them; the form runs the handler.
#include "ui/ControlArgs.h"

namespace ui {

HWND CreatePushButton(HWND parent, const ControlArgs& args, HFONT font) {
    const controls::Placement& place = args.place;
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON | (place.visible ? WS_VISIBLE : 0);
    HWND button =
        CreateWindowExA(0, "BUTTON", args.caption.c_str(), style, place.x, place.y, place.width, place.height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)), args.instance, nullptr);
    if (button) SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

}  // namespace ui
