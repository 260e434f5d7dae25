// A melt core without a window: every hook does nothing, and the switches and
// sliders are plain fields.
#pragma once

#include "mesh/MeltCore.h"

class NullMeltCore : public TMeltCore {
public:
    bool subDivide = true;
    bool smooth = true;
    int passes = 1;
    int tension = 0;

protected:
    void PhaseBegins(const MeltPhase&) override {}
    void PhaseEnds(const MeltPhase&) override {}
    void Progress(int64_t, int64_t) override {}
    void ProcessMessages() override {}
    void ShowMessage(const std::string&) override {}
    void RunEnds() override {}
    bool DivideWanted() override { return subDivide; }
    bool SmoothWanted() override { return smooth; }
    int PassCount() override { return passes; }
    int TensionPercent() override { return tension; }
};
