// A shape: a rectangle filled with its colour, outline included.
#include "ui/KindWindow.h"

namespace ui {

namespace {

struct Shape {
    explicit Shape(const ControlArgs& args) : colour(args.colour) {}

    HWND window = nullptr;
    COLORREF colour;

    void Paint(HDC dc, const RECT& client) const { FillSolid(dc, client, colour); }
    bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) { return PassPresses(message, result); }
};

}  // namespace

HWND CreateShape(HWND parent, const ControlArgs& args) {
    return CreateKind<Shape>("VornasheenShape", 0, parent, args, args.place);
}

}  // namespace ui
