// The plugin window classes and ShowPluginWindow with real windows: styles and
// owner, the drag hit test, the failure path, the registry of shown windows
// and unload.
#include <algorithm>

#include "tests/windows/PluginWindowFixture.h"
#include "ui/ControlArgs.h"
#include "ui/ControlName.h"

#include <commctrl.h>

#include "bridge/ShowPluginWindow.h"
#include "windows/Unit1Layout.h"
#include "windows/Unit2Layout.h"

namespace {

// One row for each plugin window: how to show it and what the shared test expects of it.
struct WindowClassCase {
    const char* label;
    HWND (*show)();
    const char* name;
    const char* caption;
    SIZE size;
    bool clientSize;  // size is the client area's rather than the frame's
};

// The handle is read only after the call, since ShowPluginWindow fills the reference when it is
// null.
HWND ShowToolWindow() {
    ShowPluginWindow(ToolWindow);
    return ToolWindow->Handle();
}

HWND ShowHelpWindow() {
    ShowPluginWindow(HelpWindow);
    return HelpWindow->Handle();
}

class PluginWindowClasses : public PluginWindowFixture, public testing::WithParamInterface<WindowClassCase> {};

// Each window is measured as it stands after its first show, so no user move or earlier show can
// have changed its size or place.
TEST_P(PluginWindowClasses, AreCentredTopLevelToolWindowsOwnedByTheMainView) {
    const WindowClassCase& c = GetParam();
    const HWND window = c.show();
    // The system adds WS_EX_WINDOWEDGE to every window with a caption.
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & WS_CHILD, 0);
    // GA_PARENT gives the desktop for a top-level window even when it has an owner. GetParent
    // would return the owner of a popup, so the owner is asked for separately with GW_OWNER.
    EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindow(window, GW_OWNER), MainView());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Text(window), c.caption);
    EXPECT_EQ(ui::ControlName(window), c.name);

    RECT box;
    // GetClientRect starts at (0, 0) and leaves out caption and borders; GetWindowRect includes
    // them. The differences below give a width and height in both cases.
    if (c.clientSize)
        GetClientRect(window, &box);
    else
        GetWindowRect(window, &box);
    EXPECT_EQ(box.right - box.left, c.size.cx);
    EXPECT_EQ(box.bottom - box.top, c.size.cy);
    // Centring is judged by the frame in both cases, so a client rectangle from above is replaced.
    // Halving whole numbers drops a remainder, and an odd width cannot be centred to the pixel,
    // hence the tolerance of 1.
    GetWindowRect(window, &box);
    EXPECT_NEAR((box.left + box.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

// The tool window must have a client area of 160 by 224, while the help window's 392 by 480 is its
// whole frame.
INSTANTIATE_TEST_SUITE_P(
    Both, PluginWindowClasses,
    testing::Values(WindowClassCase{"ToolWindow", ShowToolWindow, "Form1", "Vornasheen by Quillmere", {160, 224}, true},
                    WindowClassCase{
                        "HelpWindow", ShowHelpWindow, "Form2", "Vornasheen Online Help", {392, 480}, false}),
    [](const auto& info) { return std::string(info.param.label); });

using PluginWindows = PluginWindowFixture;

// WM_NCHITTEST carries screen coordinates, so the client point is converted first. The parameter
// is passed by value, which leaves the caller's point as it was for the next call.
LRESULT HitTest(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
}

// A window that answers HTCAPTION is moved by the system when pressed there, so the answer alone
// proves the drag without moving anything.
TEST_F(PluginWindows, AutoDragTurnsTheFormsOwnSurfaceIntoACaption) {
    ShowPluginWindow(ToolWindow);
    const HWND window = ToolWindow->Handle();
    const POINT freeSpot{10, 0};  // above the static texts, which start at row 2
    // Checks the premise: if a control covered this point, the hit tests on the form would prove
    // nothing about its free surface.
    ASSERT_EQ(ChildWindowFromPointEx(window, freeSpot, CWP_SKIPINVISIBLE), window);
    EXPECT_TRUE(ToolWindow->AutoDrag);
    EXPECT_EQ(HitTest(window, freeSpot), HTCAPTION);

    // A control answers its own hit test: a press there acts on the control.
    const HWND melt = Named(window, "btnsel");
    RECT button;
    GetWindowRect(melt, &button);
    const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    // First makes sure that the button is really the window on top at its centre, then asks it
    // directly. HTCLIENT means that the press reaches the button as a normal click.
    EXPECT_EQ(WindowFromPoint(centre), melt);
    EXPECT_EQ(SendMessageA(melt, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCLIENT);

    // The same window and point now give the other answer, so the property is read at each hit
    // test and not fixed when the form is made.
    ToolWindow->AutoDrag = false;
    EXPECT_EQ(HitTest(window, freeSpot), HTCLIENT);
}

// A form whose construction fails after the reference was filled.
bool ReferenceSetDuringConstruction = false;
// Tells one destruction from none or two. It outlives a test, so the test that reads it sets it to
// zero first.
int FailingFormsDestroyed = 0;

// Its layout step reports success and its FormCreate throws, so the failure comes late, when there
// is already something to undo. The caption "failing" lets the test search for a window left
// behind.
class TFailingForm : public TtsxForm {
public:
    TFailingForm() : TtsxForm("FailingForm", {"failing", {50, 50}, true, 0, {}, 0}) {}
    ~TFailingForm() override { ++FailingFormsDestroyed; }

protected:
    bool ReadLayout() override { return true; }
    void FormCreate() override;
};

TFailingForm* FailingWindow = nullptr;

// Notes whether the reference already points to this object at the moment of the throw. Without
// that note the test could not tell a reference that was cleared from one that was never filled.
void TFailingForm::FormCreate() {
    ReferenceSetDuringConstruction = FailingWindow == this;
    throw Exception("layout broken");
}

bool NoOpenForm() { return ui::OpenForms().empty(); }

// The fault makes a host call fail while the window is being shown. Afterwards the reference, the
// list of open forms, the host's record and the desktop must all be free of the window.
TEST_F(PluginWindows, AHostFaultLeavesNoWindowAndTheNextShowStartsAfresh) {
    vornhostFaultIn("tsxGetMainViewHwnd");
    try {
        ShowPluginWindow(ToolWindow);
        // Reached only if the show succeeds in spite of the fault; without it the test would pass
        // when nothing was thrown.
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.ClassName(), "EAccessViolation");
    }
    EXPECT_EQ(ToolWindow, nullptr);
    EXPECT_TRUE(NoOpenForm());
    EXPECT_TRUE(PluginHost->OpenWindows.empty());
    EXPECT_EQ(FindWindowA(nullptr, "Vornasheen by Quillmere"), nullptr);

    // The fault stays set until cleared, so the second show would otherwise fail as well.
    vornhostFaultIn(nullptr);
    ShowPluginWindow(ToolWindow);
    ASSERT_NE(ToolWindow, nullptr);
    // One entry and not two: the failed show was not recorded.
    EXPECT_EQ(PluginHost->OpenWindows.size(), 1u);
}

// The caller gets the exception, but only after the clean-up: the reference is null again, the
// destructor has run exactly once and no window with the caption remains.
TEST_F(PluginWindows, AFailedConstructionDestroysTheHalfMadeWindowAndPassesTheErrorOn) {
    FailingFormsDestroyed = 0;
    EXPECT_THROW(ShowPluginWindow(FailingWindow), Exception);
    EXPECT_TRUE(ReferenceSetDuringConstruction);
    EXPECT_EQ(FailingWindow, nullptr);
    EXPECT_EQ(FailingFormsDestroyed, 1);
    EXPECT_TRUE(NoOpenForm());
    EXPECT_TRUE(PluginHost->OpenWindows.empty());
    EXPECT_EQ(FindWindowA(nullptr, "failing"), nullptr);
}

// Recording goes by show, not by window: two shows of one form give two entries with the same
// pointer. Unload must therefore not destroy the form again when it meets the second entry.
TEST_F(PluginWindows, EveryShowIsRecordedAndUnloadDestroysTheWindowOnce) {
    ShowPluginWindow(ToolWindow);
    // Kept so that the second show can be compared with it: the form must be reused, not made
    // anew.
    TForm1* const first = ToolWindow;
    const HWND window = first->Handle();
    ShowPluginWindow(ToolWindow);
    EXPECT_EQ(ToolWindow, first);
    ASSERT_EQ(PluginHost->OpenWindows.size(), 2u);
    for (const auto& [name, form] : PluginHost->OpenWindows) {
        EXPECT_EQ(name, "Form1");
        EXPECT_EQ(form, first);
    }
    windowtest::StopPlugin();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(NoOpenForm());
}

// The help window can be shown directly or by the button on the tool window. The second route must
// find the form in HelpWindow and reuse it, which leaves two "Form2" entries, both pointing to the
// same form.
TEST_F(PluginWindows, BothRoutesToTheHelpWindowShowTheSameWindow) {
    ShowPluginWindow(HelpWindow);  // the right click
    TForm2* const help = HelpWindow;
    ShowPluginWindow(ToolWindow);
    Click(Named(ToolWindow->Handle(), "TransparentButton1"));
    EXPECT_EQ(HelpWindow, help);
    const auto& entries = PluginHost->OpenWindows;
    // Counted by name and then by pointer: a second form under the same name would give 2 here but
    // only 1 below.
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == "Form2"; }), 2);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second == help; }), 2);
}

// One way for a user to close the form; the function gets the form's handle and finds what it
// needs from there.
struct CloseCase {
    const char* label;
    void (*close)(HWND form);
};

class ClosingTheIdleToolWindow : public PluginWindowFixture, public testing::WithParamInterface<CloseCase> {};

// Closing has two stages: the reference is cleared during the call, and the window goes later when
// messages are pumped. A show in between or afterwards finds a null reference and so builds a new
// form.
TEST_P(ClosingTheIdleToolWindow, ClearsTheReferenceAtOnceFreesTheWindowLaterAndAReopenedOneHasTheDefaults) {
    ShowPluginWindow(ToolWindow);
    const HWND window = ToolWindow->Handle();
    // Moves two settings away from their defaults, so that the defaults seen after reopening can
    // only come from a new form. VK_END takes the passes slider from 1 to its end, 10.
    Click(Named(window, "ledquaddiv"));
    SendMessageA(Named(window, "passes"), WM_KEYDOWN, VK_END, 0);
    ASSERT_EQ(Text(Named(window, "lpasses")), "10");
    ASSERT_EQ(SendMessageA(Named(window, "ledquaddiv"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    GetParam().close(window);
    // Checked before any message is pumped, so clearing cannot depend on the message loop.
    EXPECT_EQ(ToolWindow, nullptr) << "cleared at once";
    EXPECT_TRUE(windowtest::PumpUntil([&] { return !IsWindow(window); }, windowtest::kWindowTimeout))
        << "released by the message loop";

    ShowPluginWindow(ToolWindow);
    const HWND reopened = ToolWindow->Handle();
    // The switch that was turned off is lit again and passes is back from 10 to 1; the labels must
    // agree with the sliders.
    EXPECT_EQ(SendMessageA(Named(reopened, "ledquaddiv"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Named(reopened, "ledmelt"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Named(reopened, "passes"), TBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Named(reopened, "smooth"), TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(Text(Named(reopened, "lpasses")), "1");
    EXPECT_EQ(Text(Named(reopened, "lsmooth")), "0%");

    // The first entry's window is gone and skipped; the open one goes once.
    EXPECT_EQ(PluginHost->OpenWindows.size(), 2u);
    windowtest::StopPlugin();
    EXPECT_FALSE(IsWindow(reopened));
    EXPECT_TRUE(NoOpenForm());
}

INSTANTIATE_TEST_SUITE_P(Routes, ClosingTheIdleToolWindow,
                         testing::Values(CloseCase{"CloseBox",
                                                   [](HWND form) { SendMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0); }},
                                         CloseCase{"DoubleClickOnPasses",
                                                   [](HWND form) {
                                                       const HWND passes = ui::FindNamedControl(form, "lpasses");
                                                       // Sent messages bypass the input queue, so the
                                                       // system makes no WM_LBUTTONDBLCLK from them. The
                                                       // two presses alone must close the form.
                                                       for (int press = 0; press < 2; ++press) {
                                                           SendMessageA(passes, WM_LBUTTONDOWN, MK_LBUTTON,
                                                                        MAKELPARAM(5, 5));
                                                           SendMessageA(passes, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                                                       }
                                                   }}),
                         [](const auto& info) { return std::string(info.param.label); });

// The layout rows come from a function, so one test body can walk either form's table.
struct LayoutCase {
    const char* label;
    HWND (*show)();
    std::span<const ui::LayoutRow> (*rows)();
};

class Layouts : public PluginWindowFixture, public testing::WithParamInterface<LayoutCase> {};

// Every control at its place. Labels size themselves to their text: with
// Arial mapped to Liberation Sans their widths come out within a few pixels
// of the layout's and their heights a pixel or two lower (Wine's cell
// height of that font); a fallback font would be far off.
TEST_P(Layouts, ControlsComeOutWhereAndAboutAsLargeAsLaidOut) {
    const HWND window = GetParam().show();
    for (const ui::LayoutRow& row : GetParam().rows()) {
        SCOPED_TRACE(row.control);
        const HWND control = Named(window, row.control);
        // Stops at the first control that is missing, since the measurements below need a real
        // handle.
        ASSERT_NE(control, nullptr);
        RECT box;
        GetWindowRect(control, &box);
        // The tolerance is 4 pixels up to a width of 249 and a fiftieth of the width beyond that:
        // a control 392 wide may be off by 7.
        EXPECT_NEAR(box.right - box.left, row.size.width, std::max(4, row.size.width / 50));
        EXPECT_NEAR(box.bottom - box.top, row.size.height, 2);
        const HWND parent = GetParent(control);
        // Converts one point only, the top left corner, from screen to parent coordinates. Right
        // and bottom stay in screen coordinates, so the size has to be taken before this line.
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&box), 1);
        const bool inToolBar = ui::ControlName(parent) == "ToolBar1";
        // Places of controls in the tool bar are laid out from its content origin, but the
        // window's position counts from the tool bar's own corner, so the origin is added.
        EXPECT_EQ(box.left, row.place.x + (inToolBar ? ui::kToolBarContentOrigin.x : 0));
        EXPECT_EQ(box.top, row.place.y + (inToolBar ? ui::kToolBarContentOrigin.y : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Layouts,
                         testing::Values(LayoutCase{"ToolWindow", ShowToolWindow, Form1Layout},
                                         LayoutCase{"HelpWindow", ShowHelpWindow, Form2Layout}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
