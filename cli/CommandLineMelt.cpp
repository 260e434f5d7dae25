#include "CommandLineMelt.h"

#include "Interrupt.h"
#include "ScopeExit.h"

void CommandLineMelt::Run() {
    const ScopeExit endOfRun([this] {
        phases_.End();
        progress_.Clear();
    });
    btnmeltClick();
}

void CommandLineMelt::SetControlVisible(MeltControl control, bool visible) {
    if (control == MeltControl::Label5) progress_.SetVisible(visible);
}

void CommandLineMelt::SetStatusCaption(const std::string& caption) {
    phases_.Begin(caption);
    progress_.SetCaption(caption);
}

void CommandLineMelt::ProcessMessages() {
    if (InterruptRequested()) FCancelRequested = 1;
}

void CommandLineMelt::ShowMessage(const std::string& text) {
    progress_.Clear();
    std::fprintf(stderr, "vornsh: %s\n", text.c_str());
}
