// A static text of fixed size: its colour, a one-pixel sunken border and the
// caption, centred or from the left. Its handler is the double click. Two
// presses within the system's double-click time and rectangle make one,
// however they arrive: the class has no CS_DBLCLKS, so real input and posted
// presses look alike, and a WM_LBUTTONDBLCLK sent directly counts too.
#include <windowsx.h>

#include <cstdlib>

#include "ui/KindWindow.h"

namespace ui {

namespace {

struct StaticText {
    explicit StaticText(const ControlArgs& args)
        : font(controls::CreateCaptionFont(args.font)),
          textColour(args.textColour),
          colour(args.colour),
          centred(args.look.centred),
          onDoubleClick(args.handler) {}

    HWND window = nullptr;
    controls::GdiHandle<HFONT> font;
    COLORREF textColour, colour;
    bool centred;
    std::function<void()> onDoubleClick;
    bool pressed = false;  // a first press is waiting for its second
    LONG pressTime = 0;
    POINT pressPoint{};

    void Paint(HDC dc, const RECT& client) const {
        FillSolid(dc, client, colour);
        RECT edge = client;
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        RECT text = client;
        InflateRect(&text, -1, -1);
        controls::DrawCaption(dc, controls::WindowText(window), text, font.get(), textColour,
                              centred ? DT_CENTER : DT_LEFT);
    }

    // True when this press completes a double click.
    bool SecondPress(LPARAM lParam) {
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const LONG time = GetMessageTime();
        const bool second = pressed && static_cast<DWORD>(time - pressTime) <= GetDoubleClickTime() &&
                            std::abs(point.x - pressPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                            std::abs(point.y - pressPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        pressed = !second;
        pressTime = time;
        pressPoint = point;
        return second;
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        switch (message) {
            case WM_SETTEXT: result = controls::SetCaptionText(window, wParam, lParam); return true;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
                result = 0;
                if ((message == WM_LBUTTONDBLCLK || SecondPress(lParam)) && onDoubleClick) {
                    pressed = false;
                    onDoubleClick();  // last: the handler may close the window
                }
                return true;
        }
        return false;
    }
};

}  // namespace

HWND CreateStaticText(HWND parent, const ControlArgs& args) {
    return CreateKind<StaticText>("VornasheenStaticText", 0, parent, args, args.place, args.caption.c_str());
}

}  // namespace ui
