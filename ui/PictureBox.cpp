// A picture box sized to its picture; without a picture it is an empty
// spacer of its layout size. A transparent one shows what lies below it where
// the picture has its bottom-left pixel's colour (or, for pictures with
// alpha, where they are clear).
#include "controls/ParentBackground.h"
#include "controls/Picture.h"
#include "ui/KindWindow.h"

namespace ui {

namespace {

struct PictureBox {
    explicit PictureBox(const ControlArgs& args)
        : picture(args.look.picture ? controls::Picture(args.instance, args.look.picture) : controls::Picture()),
          colour(args.colour),
          transparent(args.look.transparent) {}

    HWND window = nullptr;
    controls::Picture picture;
    COLORREF colour;
    bool transparent;

    void Paint(HDC dc, const RECT& client) const {
        if (transparent) {
            controls::PaintParentBackground(window, dc);
            picture.DrawTransparent(dc, 0, 0);
        } else {
            FillSolid(dc, client, colour);
            picture.Draw(dc, 0, 0);
        }
    }
    bool Handle(UINT message, WPARAM, LPARAM, LRESULT& result) { return PassPresses(message, result); }
};

}  // namespace

HWND CreatePictureBox(HWND parent, const ControlArgs& args) {
    auto box = std::make_unique<PictureBox>(args);
    controls::Placement place = args.place;
    if (box->picture) {
        place.width = box->picture.Width();
        place.height = box->picture.Height();
    }
    return controls::CreateControl(args.instance, "VornasheenPictureBox", KindProc<PictureBox>, parent, 0, place, "",
                                   std::move(box));
}

}  // namespace ui
