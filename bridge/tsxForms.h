// The plugin window classes. Every plugin window is a TtsxForm: a top-level
// tool window owned by the host's main view, draggable by its own surface
// while AutoDrag is true.
#pragma once

#if defined(_WIN32)

#include "bridge/Exception.h"
#include "tsxapi/TsxApi.h"
#include "ui/Form.h"

// A native window that could not be made.
VORN_DECLARE_EXCEPTION(EOutOfResources, Exception);

// The common base of plugin windows.
class TtsxCustomForm : public ui::TForm {
public:
    using ui::TForm::TForm;
};

class TtsxToolForm : public TtsxCustomForm {
public:
    using TtsxCustomForm::TtsxCustomForm;

protected:
    void CreateParams(ui::TCreateParams& params) override;
};

class TtsxForm : public TtsxToolForm {
public:
    using TtsxToolForm::TtsxToolForm;

    // The construction proper: the native window with the host window as
    // its parent (its owner, once CreateParams has cleared WS_CHILD), the
    // layout and FormCreate; then AutoDrag is set.
    virtual void Construct(tsxWindow parentWindow);

    bool AutoDrag = false;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#endif
