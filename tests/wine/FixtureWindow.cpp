/*
 * Runs three windows on a thread of their own and records the mouse and key messages they get. All
 * share one window procedure, which finds the fixture through a global pointer and tells the
 * windows apart by handle and by the colour stored in each. The test's thread acts on them by
 * sending messages and reads the record as a copy; the mutex guards that record alone.
 */
#include "tests/wine/FixtureWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <future>

#include "ui/ControlName.h"

namespace {

constexpr char kClassName[] = "DriveFixture";
// Messages the thread runs on behalf of the test, on the windows' own thread.
constexpr UINT kResetMessage = WM_APP + 1;
// Counting from WM_APP keeps these two clear of TBM_GETPOS and PBM_GETPOS, which lie in the
// WM_USER range and are answered by the same procedure.
constexpr UINT kShowOwnedMessage = WM_APP + 2;

bool IsRecorded(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_KEYDOWN:
        case WM_KEYUP: return true;
        default: return false;
    }
}

// The window procedure runs while Instance() is still constructing.
FixtureWindow* constructing = nullptr;

COLORREF ColourOf(HWND window) { return static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

}  // namespace

FixtureWindow& FixtureWindow::Instance() {
    // Being never deleted, the fixture never destroys its running thread object, which would
    // terminate the program.
    static FixtureWindow* fixture = new FixtureWindow;  // lives until the process ends
    return *fixture;
}

FixtureWindow::FixtureWindow() {
    // Must be set before the thread starts, since CreateWindowExA already calls Procedure, which
    // dereferences this pointer.
    constructing = this;
    std::promise<void> ready;
    // The windows are created here because messages reach only the thread that created their
    // window, and this is the thread that runs the loop. Holding the local promise by reference
    // works since the constructor waits for it.
    thread_ = std::thread([this, &ready] {
        WNDCLASSA windowClass{};
        // Without this style Windows reports the second press of a double click as another
        // WM_LBUTTONDOWN.
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        RegisterClassA(&windowClass);
        top_ = CreateWindowExA(0, kClassName, kCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 600, 100, 300, 200, nullptr,
                               nullptr, windowClass.hInstance, this);
        SetWindowLongPtrA(top_, GWLP_USERDATA, kBackground);
        target_ = CreateWindowExA(0, kClassName, "Target caption", WS_CHILD | WS_VISIBLE, kTargetPlace.left,
                                  kTargetPlace.top, kTargetPlace.right - kTargetPlace.left,
                                  kTargetPlace.bottom - kTargetPlace.top, top_, nullptr, windowClass.hInstance, this);
        SetWindowLongPtrA(target_, GWLP_USERDATA, kTargetColour);
        ui::SetControlName(target_, "target");
        owned_ = CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "owned", WS_POPUP, 0, 0, 40, 40, top_, nullptr,
                                 windowClass.hInstance, this);
        SetWindowLongPtrA(owned_, GWLP_USERDATA, kOwnedColour);
        ShowWindow(top_, SW_SHOW);
        UpdateWindow(top_);
        ready.set_value();
        Run();
    });
    ready.get_future().wait();
}

void FixtureWindow::Run() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// SendMessageA returns only when the window's thread has handled the message, so the record is
// empty by then. The focus has to be set over there too, as SetFocus works on windows of the
// calling thread.
void FixtureWindow::Reset() { SendMessageA(top_, kResetMessage, 0, 0); }

void FixtureWindow::ShowOwned(RECT screen) {
    // Passing the address of a local is possible only because the send blocks until the rectangle
    // has been used; a posted message would find it gone.
    SendMessageA(top_, kShowOwnedMessage, 0, reinterpret_cast<LPARAM>(&screen));
}

std::vector<SeenMessage> FixtureWindow::Seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

LRESULT CALLBACK FixtureWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    FixtureWindow& fixture = *constructing;
    if (IsRecorded(message)) {
        std::lock_guard<std::mutex> lock(fixture.mutex_);
        // The coordinates are read as signed halves, so a captured drag that leaves the window on
        // the left gives a negative x: a low word of 0xFFFB is -5. The lock ends with this block,
        // since the reset below takes the same mutex, which is not recursive.
        fixture.seen_.push_back({window, message, wParam, lParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
    }
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(window);  // a drag keeps reporting to the window it started on
            return 0;
        case WM_LBUTTONUP: ReleaseCapture(); return 0;
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(ColourOf(window));
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            return 1;
        }
        case TBM_GETPOS: return window == fixture.target_ ? kSliderValue : 0;
        case PBM_GETPOS: return window == fixture.target_ ? kMeterPosition : 0;
        case BM_GETCHECK: return window == fixture.target_ ? BST_CHECKED : BST_UNCHECKED;
        case kResetMessage: {
            // SetFocus can call this procedure again before it returns, so it comes before the
            // lock and before the clearing.
            SetFocus(fixture.top_);
            std::lock_guard<std::mutex> lock(fixture.mutex_);
            fixture.seen_.clear();
            return 0;
        }
        case kShowOwnedMessage: {
            const RECT& place = *reinterpret_cast<const RECT*>(lParam);
            // SWP_NOACTIVATE leaves the activation where it was. The update that follows paints at
            // once, so the colour is there when ShowOwned returns.
            SetWindowPos(fixture.owned_, HWND_TOP, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
            UpdateWindow(fixture.owned_);
            return 0;
        }
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}
