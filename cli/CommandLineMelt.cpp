#include "cli/CommandLineMelt.h"

#include <string>

#include "cli/Interrupt.h"

// The line keeps showing a phase that has ended until the next one begins or
// the run ends: what follows the subdivision is short.
void CommandLineMelt::PhaseBegins(const MeltPhase& phase) {
    phases_.Begin(phase);
    progress_.Show(phase.IsDividing() ? "Dividing" : "Pass: " + std::to_string(phase.pass));
}

void CommandLineMelt::ProcessMessages() {
    if (InterruptRequested()) FCancelRequested = 1;
}

void CommandLineMelt::ShowMessage(const std::string& text) {
    progress_.Clear();
    std::fprintf(stderr, "vornsh: %s\n", text.c_str());
}

void CommandLineMelt::RunEnds() {
    phases_.End();
    progress_.Clear();
}
