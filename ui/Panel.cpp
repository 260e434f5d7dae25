// Panels: a fill and a one-pixel bevel. They answer WM_PRINTCLIENT like every
// control here, because transparent children draw their background by asking
// the panel to print itself; and they pass their children's notifications
// (a push button's click) on to the form.
#include "ui/KindWindow.h"

namespace ui {

namespace {

struct Panel {
    explicit Panel(const ControlArgs& args) : colour(args.colour), bevel(args.look.bevel) {}

    HWND window = nullptr;
    COLORREF colour;
    Bevel bevel;

    void Paint(HDC dc, const RECT& client) const {
        FillSolid(dc, client, colour);
        if (bevel != Bevel::None) {
            RECT edge = client;
            DrawEdge(dc, &edge, bevel == Bevel::Lowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, BF_RECT);
        }
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_COMMAND) return false;
        result = SendMessageA(GetParent(window), message, wParam, lParam);
        return true;
    }
};

}  // namespace

HWND CreatePanel(HWND parent, const ControlArgs& args) {
    // WS_CLIPCHILDREN: the fill must not wipe the children it holds.
    return CreateKind<Panel>("VornasheenPanel", WS_CLIPCHILDREN, parent, args, args.place);
}

}  // namespace ui
