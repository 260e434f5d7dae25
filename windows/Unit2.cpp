/*
 * Builds the help window from a fixed table: a banner on top and, below it, a scroll box holding
 * one tall panel with the text. The text is broken into lines by hand, a label for each, since the
 * rows carry fixed places and sizes. TForm2 hands its settings to the base class when constructed
 * and the table to BuildLayout in ReadLayout. HelpWindow is the link to the rest of the program:
 * the tool window's "?" passes it on, and closing the help clears it.
 */
#include "windows/Unit2.h"

#include "resources/pictures/PictureIds.h"
#include "windows/Unit2Layout.h"

// Null while no help window is open; FormClose resets it.
TForm2* HelpWindow = nullptr;

namespace {

using ui::Kind;
using ui::kWindow;

// Fills the banner and the 3-pixel rule that closes the text.
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Background of the text panel; the labels on it ask for their parent's colour, so a change here
// reaches them too.
constexpr COLORREF kPaper = RGB(248, 240, 192);
// Starts a section of the text, while kSubHeading names a single control or switch within one.
constexpr ui::Font kHeading{16, true};
constexpr ui::Font kSubHeading{13, true, true};
// Leaves each field at its ui::Font default; a size or weight set here would change all the body
// lines together.
constexpr ui::Font kText{};

// A line of the help text on Panel1.
// clang-format off
constexpr ui::LayoutRow Line(const char* control, ui::Point place, ui::Size size, ui::Font font, bool transparent,
                             const char* text) {
    // The lines passing true for transparent are those that start within the height of the
    // wireframe picture, Image1, which runs from 2 to 2 + 247 = 249. Label7 at 244 is the last of
    // them; Label15 at 272 lies below the picture and passes false. A line moved across that limit
    // needs its flag looked at again.
    return {control, Kind::Label, "Panel1", place, size, text, font, ui::kParentColour, true, nullptr,
            {.transparent = transparent}};
}
// clang-format on

// clang-format off
const ui::LayoutRow kRows[] = {
    // control, kind, parent, place, size, caption, font, colour, shown, handler, look
    {"ToolBar1", Kind::ToolBar, kWindow, {0, 0}, {384, 106}, "", {}, kBlack},
    {"Image5", Kind::Picture, "ToolBar1", {0, 2}, {39, 100}},
    {"Image4", Kind::Picture, "ToolBar1", {39, 2}, {100, 100}, "", {}, ui::kParentColour, true, nullptr,
     {.picture = PICTURE_HELP_BANNER}},
    {"Image2", Kind::Picture, "ToolBar1", {139, 2}, {133, 100}, "", {}, ui::kParentColour, true, nullptr,
     {.picture = PICTURE_HELP_LOGO}},
    {"ScrollBox1", Kind::ScrollBox, kWindow, {0, 106}, {381, 345}},
    {"Panel1", Kind::Panel, "ScrollBox1", {0, 0}, {359, 1400}, "", {}, kPaper},
    {"Image1", Kind::Picture, "Panel1", {20, 2}, {327, 247}, "", {}, ui::kParentColour, true, nullptr,
     {.transparent = true, .picture = PICTURE_HELP_WIREFRAME}},
    Line("Label3", {10, 10}, {66, 19}, kHeading, true, "Controls"),
    Line("Label6", {12, 38}, {27, 16}, kSubHeading, true, "Melt"),
    Line("Label8", {12, 56}, {346, 16}, kText, true, "This button will start the smoothing/subdivision process with"),
    Line("Label9", {12, 72}, {168, 16}, kText, true, "the currently selected object."),
    Line("Label4", {12, 98}, {40, 16}, kSubHeading, true, "Passes"),
    Line("Label10", {12, 116}, {328, 16}, kText, true, "This is the number of iterations of the smoothing process"),
    Line("Label11", {12, 132}, {308, 16}, kText, true, "that will be done AFTER the subdivision is performed."),
    Line("Label5", {12, 158}, {49, 16}, kSubHeading, true, "Tension"),
    Line("Label12", {12, 176}, {340, 16}, kText, true, "Degree of tension for the smoothing process. 0% will result"),
    Line("Label13", {12, 192}, {339, 16}, kText, true, "in the smoothest possible pass and 100% will smooth very"),
    Line("Label14", {12, 208}, {82, 16}, kText, true, "little per pass."),
    Line("Label7", {12, 244}, {125, 19}, kHeading, true, "Option Switches"),
    Line("Label15", {12, 272}, {64, 16}, kSubHeading, false, "SubDivide"),
    Line("Label16", {12, 290}, {310, 16}, kText, false, "When this option is active, the MELTED object will be"),
    Line("Label17", {12, 305}, {308, 16}, kText, false, "subdivided into quad faces (four vertices per polygon)."),
    Line("Label18", {12, 321}, {304, 16}, kText, false, "This process is done prior to the smoothing process."),
    Line("Label19", {12, 348}, {49, 16}, kSubHeading, false, "Smooth"),
    Line("Label20", {12, 366}, {310, 16}, kText, false, "When this option is active, the MELTED object will be"),
    Line("Label21", {12, 383}, {300, 16}, kText, false, "smoothed after the subdivision has been done. If the"),
    Line("Label22", {12, 399}, {322, 16}, kText, false, "subdivision option is not active, then only the smoothing"),
    Line("Label23", {12, 416}, {319, 16}, kText, false, "will take place. The smoothing is done using a modified"),
    Line("Label24", {12, 433}, {309, 16}, kText, false, "Catmull-Clark algorithm which will make the resulting "),
    Line("Label25", {12, 449}, {317, 16}, kText, false, "mesh become a piecewise Spline object whose control"),
    Line("Label26", {12, 466}, {251, 16}, kText, false, "points are the vertices of the original object."),
    Line("Label27", {14, 504}, {53, 19}, kHeading, false, "Cancel"),
    Line("Label28", {14, 528}, {313, 16}, kText, false, "If you need to stop the process at any point, press the"),
    Line("Label29", {14, 544}, {84, 16}, kText, false, "Cancel button."),
    {"Shape2", Kind::Shape, "Panel1", {42, 568}, {281, 3}, "", {}, kBlack},
};
// clang-format on

}  // namespace

// Panel1's height in the table, not the last line of text, sets how far the box scrolls: with 1400
// against a page of 345 the top can reach 1055. Text added at the end must stay within those 1400
// pixels.
std::span<const ui::LayoutRow> Form2Layout() { return kRows; }

namespace {

// A function and not a constant, because the text colour is a system setting: it is read anew for
// each window constructed.
ui::FormSettings Form2Settings() {
    // Unlike the tool window's, this size includes the frame and title bar. The contents take 384
    // by 106 + 345 = 451, which leaves 8 across and 29 down for them.
    return {
        .caption = "Vornasheen Online Help",
        .size = {392, 480},
        .clientSize = false,
        .colour = RGB(245, 240, 188),
        .font = {"Arial", 13, false},
        .fontColour = GetSysColor(COLOR_WINDOWTEXT),
    };
}

}  // namespace

TForm2::TForm2() : TtsxForm("Form2", Form2Settings()) {}

// No control is fetched by name afterwards, as the rows bind no handlers and nothing changes the
// controls later. A failed build is reported to the caller as false.
bool TForm2::ReadLayout() { return BuildLayout(Form2Layout()); }

// Nothing runs in this window, so a close is never put off as TForm1 may do during a run.
void TForm2::FormClose(ui::TCloseAction& action) {
    action = ui::TCloseAction::Free;
    // Cleared while the object still exists, so that the pointer never outlives the window and the
    // next "?" finds none open.
    HelpWindow = nullptr;
}
