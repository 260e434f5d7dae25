// The help window: a banner and the help text in a scroll box.
#pragma once

#include "bridge/tsxForms.h"

class TForm2 : public TtsxForm {
public:
    TForm2();

protected:
    bool ReadLayout() override;
    void FormClose(ui::TCloseAction& action) override;
};

// The single help window, or none.
extern TForm2* HelpWindow;
