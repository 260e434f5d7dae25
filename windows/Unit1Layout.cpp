/*
 * Describes the tool window as data: one row for each control, with its place inside the parent it
 * names, its starting look and the TForm1 method that handles it. TForm1::ReadLayout passes the
 * table to BuildLayout and then fetches the controls by the names given here, so a renamed row
 * needs the same change there. A parent's row stands before those of its children. Rows that start
 * hidden, such as btnmelt, Label5, btncancel and Panel4, are shown later by TForm1 as a run
 * proceeds.
 */
#include "windows/Unit1Layout.h"

#include "resources/pictures/PictureIds.h"
#include "windows/Unit1.h"

namespace {

using ui::Bevel;
using ui::Kind;
using ui::kWindow;
using ui::On;

// Shared by the form, the options panel and the manual-path hint, so that the panels differ from
// the window by their bevels alone.
constexpr COLORREF kTeal = RGB(0, 128, 128);
// Caption colour of btncancel, which is drawn with a picture.
constexpr COLORREF kYellow = RGB(255, 255, 0);

// clang-format off
const ui::LayoutRow kRows[] = {
    // control, kind, parent, place, size, caption, font, colour, shown, handler, look
    {"StaticText1", Kind::StaticText, kWindow, {0, 2}, {35, 16}, "Passes", {9}},
    {"StaticText2", Kind::StaticText, kWindow, {36, 2}, {36, 16}, "Tension", {9}},
    {"Panel1", Kind::Panel, kWindow, {74, 2}, {85, 221}, "", {}, ui::kParentColour, true, nullptr,
     {.bevel = Bevel::Lowered}},
    {"Image1", Kind::Picture, "Panel1", {18, 40}, {48, 179}, "", {}, ui::kParentColour, true, nullptr,
     {.transparent = true, .picture = PICTURE_THERMOMETER}},
    {"Label5", Kind::Label, "Panel1", {11, 10}, {63, 19}, "Dividing", {16, true}, ui::kParentColour, false},
    {"pbar1", Kind::Meter, "Panel1", {36, 66}, {13, 93}},
    {"btnmelt", Kind::CaptionButton, "Panel1", {10, 178}, {65, 36}, "Melt", {15, true}, ui::kParentColour, false,
     On<&TForm1::btnmeltClick>},
    {"btnsel", Kind::CaptionButton, "Panel1", {4, 182}, {77, 28}, "Melt", {15, true}, ui::kParentColour, true,
     On<&TForm1::btnselClick>},
    {"TransparentButton1", Kind::CaptionButton, "Panel1", {66, 198}, {17, 21}, "?", {16, true}, ui::kParentColour,
     true, On<&TForm1::TransparentButton1Click>, {.hoverFrame = true}},
    {"BitBtn1", Kind::PushButton, "Panel1", {100, 6}, {21, 19}, "BitBtn1", {}, ui::kParentColour, true,
     On<&TForm1::BitBtn1Click>, {.cancel = true}},
    {"Panel2", Kind::Panel, kWindow, {0, 16}, {35, 110}, "", {}, ui::kParentColour, true, nullptr,
     {.bevel = Bevel::Lowered}},
    {"passes", Kind::Slider, "Panel2", {2, 24}, {29, 85}, "", {}, ui::kParentColour, true, On<&TForm1::passesChange>,
     {.minimum = 1, .maximum = 10, .value = 1}},
    {"lpasses", Kind::StaticText, "Panel2", {2, 2}, {31, 19}, "1", {16, true}, ui::kParentColour, true,
     On<&TForm1::lpassesDblClick>, {.centred = true}},
    {"Panel3", Kind::Panel, kWindow, {36, 16}, {36, 110}, "", {}, ui::kParentColour, true, nullptr,
     {.bevel = Bevel::Lowered}},
    {"smooth", Kind::Slider, "Panel3", {4, 24}, {29, 85}, "", {}, ui::kParentColour, true, On<&TForm1::smoothChange>,
     {.minimum = 0, .maximum = 100, .value = 0}},
    {"lsmooth", Kind::StaticText, "Panel3", {2, 2}, {31, 19}, "0%", {13, true}, ui::kParentColour, true, nullptr,
     {.centred = true}},
    {"Panel5", Kind::Panel, kWindow, {0, 128}, {73, 95}, "", {}, kTeal, true, nullptr, {.bevel = Bevel::Lowered}},
    {"ledquaddiv", Kind::Led, "Panel5", {4, 28}, {65, 17}, "SubDivide", {}, ui::kParentColour, true,
     On<&TForm1::ledquaddivClick>, {.lit = true}},
    {"ledmelt", Kind::Led, "Panel5", {4, 44}, {57, 17}, "Smooth", {}, ui::kParentColour, true,
     On<&TForm1::ledmeltClick>, {.lit = true}},
    {"btncancel", Kind::CaptionButton, "Panel5", {10, 68}, {53, 20}, "Cancel", {11, true, false, kYellow},
     ui::kParentColour, false, On<&TForm1::btncancelClick>, {.picture = PICTURE_CANCEL_BUTTON}},
    {"StaticText3", Kind::StaticText, "Panel5", {2, 2}, {69, 19}, "OPTIONS", {13, true}, ui::kParentColour, true,
     nullptr, {.centred = true}},
    {"Panel4", Kind::Panel, kWindow, {6, 52}, {143, 105}, "", {}, kTeal, false, nullptr, {.bevel = Bevel::Raised}},
    {"Label1", Kind::Label, "Panel4", {18, 10}, {106, 16}, "Perform Manual ", {13, true}},
    {"Label2", Kind::Label, "Panel4", {17, 33}, {109, 16}, "Quad Divide now", {13, true}},
    {"Label3", Kind::Label, "Panel4", {16, 57}, {111, 16}, "if you need it and", {13, true}},
    {"Label4", Kind::Label, "Panel4", {15, 80}, {112, 16}, "press MELT again", {13, true}},
};
// clang-format on

}  // namespace

// The size is that of the client area, so the rows can be checked against it: Panel1 ends at 74 +
// 85 = 159 across and 2 + 221 = 223 down, within 160 by 224.
const ui::FormSettings kForm1Settings{
    .caption = "Vornasheen by Quillmere",
    .size = {160, 224},
    .clientSize = true,
    .colour = kTeal,
    .font = {"Arial", 11, false},
    .fontColour = RGB(255, 255, 255),
};

// The span refers to the static table, so it stays valid after the return and takes its length
// from the array. Some starting values are stated twice and must agree: lpasses says "1" and
// lsmooth "0%" because their sliders start at 1 and 0, and passesChange and smoothChange rewrite
// these captions on a change. BitBtn1 lies at x = 100 in a panel 85 wide, so it is clipped from
// view; its handler passes the click on to btncancel.
std::span<const ui::LayoutRow> Form1Layout() { return kRows; }
