#include "cli/CommandLineMelt.h"

#include "cli/Interrupt.h"

// The line keeps showing a phase that has ended until the next one begins or
// the run ends: what follows the subdivision is short.
void CommandLineMelt::PhaseBegins(const MeltPhase& phase) {
    phases_.Begin(phase);
    progress_.Show(Caption(phase));
}

std::string CommandLineMelt::Caption(const MeltPhase& phase) {
    if (phase.IsDividing()) return "Dividing";
    return "Pass " + std::to_string(phase.pass) + "/" + std::to_string(phase.passes);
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
