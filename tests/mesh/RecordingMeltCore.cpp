#include "tests/mesh/RecordingMeltCore.h"

#include "mesh/MeterPosition.h"

void RecordingMeltCore::Progress(int64_t done, int64_t total) { meter.push_back(MeterPosition(done, total)); }

void RecordingMeltCore::ProcessMessages() {
    ++pumps;
    if (pumps == cancelAtPump) FCancelRequested = 1;
    if (onPump) onPump(pumps);
}

std::string RecordingMeltCore::Name(const MeltPhase& phase) {
    if (phase.IsDividing()) return "Dividing";
    return "Pass " + std::to_string(phase.pass) + " of " + std::to_string(phase.passes);
}
