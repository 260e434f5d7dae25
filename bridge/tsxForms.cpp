#include "bridge/tsxForms.h"

void TtsxToolForm::CreateParams(ui::TCreateParams& params) {
    TtsxCustomForm::CreateParams(params);
    // A top-level tool window (small caption, no task-bar button) whose
    // keyboard navigation descends into its controls; with WS_CHILD cleared
    // the host window given as parent becomes its owner.
    params.exStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
    params.style &= ~static_cast<DWORD>(WS_CHILD);
}

void TtsxForm::Construct(tsxWindow parentWindow) {
    if (!CreateForm(static_cast<HWND>(parentWindow))) throw EOutOfResources("Error creating window");
    AutoDrag = true;
}

LRESULT TtsxForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = TtsxToolForm::WndProc(message, wParam, lParam);
    // https://learn.microsoft.com/windows/win32/inputdev/wm-nchittest: a
    // press on the form's own client surface then moves the window as its
    // caption would; controls answer their own hit tests.
    if (message == WM_NCHITTEST && AutoDrag && result == HTCLIENT) return HTCAPTION;
    return result;
}
