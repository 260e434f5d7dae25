// A tool bar used only as a banner: its colour, an etched edge on the left,
// top and right, and a border of 2 pixels inside it; its children start at
// kToolBarContentOrigin.
#include "ui/KindWindow.h"

namespace ui {

namespace {

struct ToolBar {
    explicit ToolBar(const ControlArgs& args) : colour(args.colour) {}

    HWND window = nullptr;
    COLORREF colour;

    void Paint(HDC dc, const RECT& client) const {
        FillSolid(dc, client, colour);
        RECT edge = client;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_LEFT | BF_TOP | BF_RIGHT);
    }
    bool Handle(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
};

}  // namespace

HWND CreateToolBar(HWND parent, const ControlArgs& args) {
    return CreateKind<ToolBar>("VornasheenToolBar", WS_CLIPCHILDREN, parent, args, args.place);
}

}  // namespace ui
