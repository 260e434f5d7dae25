// A form of the window layer: a top-level window built in two steps, as the
// plugin framework needs. The C++ object exists first and is already
// registered under its name; CreateForm then makes the native window (through
// the CreateParams hook), builds the layout and runs FormCreate. Closing runs
// FormClose, whose action decides between nothing, hiding and freeing; a freed
// form is destroyed when the message loop next handles its release message.
#pragma once

#if defined(_WIN32)

#include <windows.h>

#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/GdiHandle.h"
#include "ui/CustomForm.h"
#include "ui/Layout.h"

namespace ui {

// What CreateWindowEx receives for the form's native window.
struct TCreateParams {
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;  // the parent, or with WS_CHILD cleared the owner
};

enum class TCloseAction { None, Hide, Free };

class TForm : public TCustomForm {
public:
    TForm(std::string name, const FormSettings& settings);
    ~TForm() override;

    HWND Handle() const { return handle_; }
    // The native window of a control of the layout, by its layout name.
    HWND Control(const std::string& name) const;

    // Makes the form visible and brings it in front of its siblings.
    void Show();
    // The close sequence: FormClose chooses the action, default Hide.
    void Close();
    // Destroys the form when the message loop next handles the release
    // message, so that the handler that asked for it can still return.
    void Release();

protected:
    // Makes the native window, then ReadLayout, then FormCreate. A form
    // given a parent window starts as its child (WS_CHILD set). False when
    // the window could not be made; nothing else has run then.
    bool CreateForm(HWND parentWindow);

    virtual void CreateParams(TCreateParams& params);
    // Builds the controls from the form's layout table; false on failure.
    virtual bool ReadLayout() = 0;
    virtual void FormCreate() {}
    virtual void FormClose(TCloseAction& action);
    // Every message of the form's window; the default is DefaultHandler.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

    // False when a control could not be made.
    bool BuildLayout(std::span<const LayoutRow> rows);

private:
    friend LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);

    struct Command {
        HWND control;
        std::function<void()> click;
    };

    // Escape: clicks the visible, enabled Cancel button, if any.
    bool DialogKey(WPARAM virtualKey);
    void Paint(HDC dc) const;

    FormSettings settings_;
    HWND handle_ = nullptr;
    std::unordered_map<std::string, HWND> controls_;
    std::vector<Command> commands_;  // push buttons: their clicks
    HWND cancelButton_ = nullptr;
    std::vector<controls::GdiHandle<HFONT>> fonts_;  // of the standard push buttons
};

// Dispatches pending messages and returns when none are left.
void ProcessMessages();

// The plain modal message box (text and OK), captioned with the application title.
void ShowMessage(const std::string& text);

// Shows or hides a control and repaints what changed before returning.
void SetVisible(HWND control, bool visible);

// Paints whatever of the window and its children has changed, before
// returning; cheap when nothing has.
void UpdateNow(HWND window);

}  // namespace ui

#endif
