// The melt run with the command line in place of the tool window: the
// switches and sliders come from the options, the status caption and meter
// go to the progress line and the phase clock, and Ctrl-C is Cancel.
#pragma once

#include <cstdio>

#include "MeltCore.h"
#include "MeltOptions.h"
#include "PhaseClock.h"
#include "ProgressLine.h"

class CommandLineMelt final : public TMeltCore {
public:
    CommandLineMelt(const MeltOptions& options, ProgressLine& progress, PhaseClock& phases)
        : options_(options), progress_(progress), phases_(phases) {}

    // btnmeltClick on the current selection; the last phase ends with it.
    void Run();

protected:
    void SetControlVisible(MeltControl control, bool visible) override;
    void RepaintNow(MeltControl) override {}
    void SetStatusCaption(const std::string& caption) override;
    void SetMeterPosition(int percent) override { progress_.SetPercent(percent); }
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override;
    bool SubDivideLit() override { return options_.subdivide; }
    bool SmoothLit() override { return options_.smooth; }
    int PassesValue() override { return options_.passes; }
    int TensionValue() override { return options_.tension; }

private:
    const MeltOptions& options_;
    ProgressLine& progress_;
    PhaseClock& phases_;
};
