// The melt run with the command line in place of the tool window: the
// switches and sliders come from the options, the phases and progress go to
// the progress line and the phase clock, and Ctrl-C is Cancel.
#pragma once

#include <cstdio>
#include <string>

#include "cli/MeltOptions.h"
#include "cli/PhaseClock.h"
#include "cli/ProgressLine.h"
#include "mesh/MeltCore.h"
#include "mesh/MeterPosition.h"

class CommandLineMelt final : public TMeltCore {
public:
    CommandLineMelt(const MeltOptions& options, ProgressLine& progress, PhaseClock& phases)
        : options_(options), progress_(progress), phases_(phases) {
        SetWeldRule(options.weld);
    }

    // "Dividing", or the pass of how many: "Pass 2/5".
    static std::string Caption(const MeltPhase& phase);

protected:
    void PhaseBegins(const MeltPhase& phase) override;
    void PhaseEnds(const MeltPhase&) override { phases_.End(); }
    void Progress(int64_t done, int64_t total) override { progress_.SetPercent(MeterPosition(done, total)); }
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override;
    void RunEnds() override;
    bool DivideWanted() override { return options_.subdivide; }
    bool SmoothWanted() override { return options_.smooth; }
    int PassCount() override { return options_.passes; }
    int TensionPercent() override { return options_.tension; }
    bool KeepBordersWanted() override { return options_.keepBorders; }
    // Ctrl-C needs no pump per ring entry.
    PumpRate PassPumpRate() override { return PumpRate::EveryVertex; }

private:
    const MeltOptions& options_;
    ProgressLine& progress_;
    PhaseClock& phases_;
};
