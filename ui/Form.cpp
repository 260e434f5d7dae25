/*
 * Ties a form object to its native window and routes the window's messages to it. CreateForm hands
 * the object to CreateWindowExA, and FormProc stores it in the window's user data, from where
 * later messages reach WndProc. The link ends at WM_NCDESTROY or in the destructor, whichever
 * comes first.
 */
#include "ui/Form.h"

#include "ui/ControlArgs.h"
#include "ui/ControlHooks.h"
#include "ui/ControlName.h"
#include "ui/ModuleInstance.h"

namespace ui {

namespace {

constexpr char kClassName[] = "VornasheenForm";
// Posted by Release; the form deletes itself when its window receives it.
constexpr UINT kReleaseMessage = WM_APP + 0x57;

}  // namespace

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Set here, not from CreateWindowExA's result, because messages such as WM_CREATE reach
        // WndProc before that call returns, and DefaultHandler needs the handle.
        created->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    // Null for messages that come before WM_NCCREATE and after the destructor has detached the
    // form; these get default processing.
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        // Done before the form is looked at, so the name is also released when the destructor has
        // already detached the object.
        ClearControlName(window);
        if (form) form->handle_ = nullptr;  // destroyed from outside (with its owner): the object stays until freed
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    if (!form || message == WM_NCDESTROY) return DefWindowProcA(window, message, wParam, lParam);
    return form->WndProc(message, wParam, lParam);
}

TForm::TForm(std::string name, const FormSettings& settings) : TCustomForm(std::move(name)), settings_(settings) {}

TForm::~TForm() {
    if (!handle_) return;
    // Detached first: the derived parts are gone, so nothing of the
    // destruction may reach the form's handlers.
    SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
}

HWND TForm::Control(const std::string& name) const {
    const auto found = controls_.find(name);
    return found == controls_.end() ? nullptr : found->second;
}

bool TForm::CreateForm(HWND parentWindow) {
    TCreateParams params;
    params.caption = settings_.caption;
    // The tool-window border: a small caption with only a close box, not resizable.
    params.style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_TOOLWINDOW;
    RECT outer{0, 0, settings_.size.width, settings_.size.height};
    // Grows the rectangle outwards by the frame, so left and top turn negative. With a frame of 3
    // on each side, a client width of 200 gives left -3 and right 203, hence an outer width of
    // 206.
    if (settings_.clientSize) AdjustWindowRectEx(&outer, params.style, FALSE, params.exStyle);
    params.width = outer.right - outer.left;
    params.height = outer.bottom - outer.top;
    params.x = (GetSystemMetrics(SM_CXSCREEN) - params.width) / 2;
    params.y = (GetSystemMetrics(SM_CYSCREEN) - params.height) / 2;
    if (parentWindow) {
        params.style |= WS_CHILD;
        params.parent = parentWindow;
    }
    // Runs after all defaults are set, so an override can change any of them, for example clear
    // WS_CHILD to turn the parent into an owner.
    CreateParams(params);

    const HINSTANCE instance = ModuleInstance();
    controls::detail::EnsureClassRegistered(instance, kClassName, FormProc);
    CreateWindowExA(params.exStyle, kClassName, params.caption.c_str(), params.style, params.x, params.y, params.width,
                    params.height, params.parent, nullptr, instance, this);
    // FormProc has filled handle_ by now; if creation failed after that, WM_NCDESTROY has reset it
    // to null.
    if (!handle_) return false;
    SetControlName(handle_, Name().c_str());
    // On failure the window remains and handle_ stays set; the destructor destroys it.
    if (!ReadLayout()) return false;
    FormCreate();
    return true;
}

void TForm::CreateParams(TCreateParams&) {}

void TForm::Show() {
    ShowWindow(handle_, SW_SHOW);
    SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm::Close() {
    TCloseAction action = TCloseAction::Hide;
    FormClose(action);
    if (action == TCloseAction::Hide)
        ShowWindow(handle_, SW_HIDE);
    else if (action == TCloseAction::Free)
        Release();
}

void TForm::FormClose(TCloseAction&) {}

void TForm::Release() {
    // Posted rather than sent, so the calling handler returns before the object goes.
    if (handle_) PostMessageA(handle_, kReleaseMessage, 0, 0);
}

bool TForm::DialogKey(WPARAM virtualKey) {
    // GetKeyState is negative while a key is down. Escape with Shift, Ctrl or Alt is left to
    // others.
    const bool modified = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
    if (virtualKey != VK_ESCAPE || modified || !cancelButton_) return false;
    // The button's own Visible, not whether it can be seen: it lies off its panel.
    const bool visible = (GetWindowLongA(cancelButton_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!visible || !IsWindowEnabled(cancelButton_)) return false;
    // Sent as the notification a real click produces, so it takes the same path through WndProc to
    // the button's handler.
    SendMessageA(handle_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cancelButton_), BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancelButton_));
    return true;
}

void TForm::Paint(HDC dc) const {
    RECT client;
    GetClientRect(handle_, &client);
    FillSolid(dc, client, settings_.colour);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Nonzero tells Windows that the background is already erased.
        case WM_ERASEBKGND: Paint(reinterpret_cast<HDC>(wParam)); return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(handle_, &ps);
            Paint(dc);
            EndPaint(handle_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
        case WM_CLOSE: Close(); return 0;
        case WM_KEYDOWN:
            if (DialogKey(wParam)) return 0;
            break;
        // The result goes back to ControlHook, which swallows the key only if it is nonzero.
        case kDialogKeyMessage: return DialogKey(wParam);
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                // The sender's window handle selects the handler. A click with no match, or with
                // an empty handler, falls through to DefaultHandler.
                for (const Command& command : commands_) {
                    if (command.control == reinterpret_cast<HWND>(lParam) && command.click) {
                        command.click();
                        return 0;
                    }
                }
            }
            break;
        // The destructor also destroys the window. No member may be touched after the delete, so
        // this returns at once.
        case kReleaseMessage: delete this; return 0;
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TForm::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(handle_, message, wParam, lParam);
}

}  // namespace ui
