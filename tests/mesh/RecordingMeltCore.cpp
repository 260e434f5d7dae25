/*
 * Records phases, meter positions and message pumps for the tests, and raises the cancel request
 * at a chosen pump, or at a chosen pump or vertex within one pass.
 */
#include "tests/mesh/RecordingMeltCore.h"

#include "mesh/MeterPosition.h"

void RecordingMeltCore::PhaseBegins(const MeltPhase& phase) {
    phases.push_back(Name(phase));
    pass_ = phase.IsDividing() ? 0 : phase.pass;
    passPumps_ = 0;
    if (pass_ != 0 && onPassBegins) onPassBegins(pass_);
}

void RecordingMeltCore::Progress(int64_t done, int64_t total) {
    meter.push_back(MeterPosition(done, total));
    vertex_ = done;
}

void RecordingMeltCore::ProcessMessages() {
    ++pumps;
    if (pumps == cancelAtPump) FCancelRequested = 1;
    ++passPumps_;
    if (cancelPass != 0 && pass_ == cancelPass) {
        // A non-zero cancelAtPassPump decides alone; otherwise the last reported progress must
        // reach cancelAtVertex.
        if (cancelAtPassPump != 0 ? passPumps_ == cancelAtPassPump : vertex_ >= cancelAtVertex) FCancelRequested = 1;
    }
    if (onPump) onPump(pumps);
}

std::string RecordingMeltCore::Name(const MeltPhase& phase) {
    if (phase.IsDividing()) return "Dividing";
    return "Pass " + std::to_string(phase.pass) + " of " + std::to_string(phase.passes);
}
