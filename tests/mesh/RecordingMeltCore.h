// A melt core whose window is a record of what a user would see: the phases
// as they begin and end ("Dividing", "end Pass 1 of 2", "end of run"), the
// meter's percentage at every step, and the messages. The switches and
// sliders are plain fields, and a cancel can be pressed at a chosen pump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mesh/MeltCore.h"

class RecordingMeltCore : public TMeltCore {
public:
    bool subDivide = true;
    bool smooth = true;
    int passes = 1;
    int tension = 0;
    bool keepBorders = false;
    PumpRate pumpRate = PumpRate::EveryRingEntry;

    // Cancel is pressed during the pump of this number (from 1); 0: never.
    int cancelAtPump = 0;
    // Cancel is pressed during the first pump at or after Progress reported
    // this vertex (from 0) in this pass (from 1); pass 0: never.
    int cancelPass = 0;
    int32_t cancelAtVertex = 0;
    // Or, with cancelPass set, during that pass's pump of this number (from 1).
    int cancelAtPassPump = 0;
    // Runs as every pass begins, before it reads the selection; gets its number.
    std::function<void(int)> onPassBegins;
    // Runs during every pump, after the cancel test; gets the pump's number.
    std::function<void(int)> onPump;
    int pumps = 0;

    std::vector<std::string> phases;
    std::vector<int> meter;
    std::vector<std::string> messages;

    using TMeltCore::PumpRate;

    using TMeltCore::IsAddedObject;
    using TMeltCore::RegisterAddedObject;
    using TMeltCore::SetWeldRule;

protected:
    void PhaseBegins(const MeltPhase& phase) override;
    void PhaseEnds(const MeltPhase& phase) override { phases.push_back("end " + Name(phase)); }
    void Progress(int64_t done, int64_t total) override;
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void RunEnds() override { phases.push_back("end of run"); }
    bool DivideWanted() override { return subDivide; }
    bool SmoothWanted() override { return smooth; }
    int PassCount() override { return passes; }
    int TensionPercent() override { return tension; }
    bool KeepBordersWanted() override { return keepBorders; }
    PumpRate PassPumpRate() override { return pumpRate; }

private:
    static std::string Name(const MeltPhase& phase);

    int pass_ = 0;
    int64_t vertex_ = 0;
    int passPumps_ = 0;
};
