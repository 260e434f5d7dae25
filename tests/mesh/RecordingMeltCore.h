// A melt core whose window is a log: every hook call is appended in order
// ("show Label5", "repaint pbar1", "meter 16", "pump", ...), the switches and
// sliders are plain fields, and a cancel can be pressed at a chosen pump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MeltCore.h"

class RecordingMeltCore : public TMeltCore {
public:
    bool subDivide = true;
    bool smooth = true;
    int passes = 1;
    int tension = 0;

    // Cancel is pressed during the pump of this number (from 1); 0: never.
    int cancelAtPump = 0;
    // Runs during every pump, after the cancel test; gets the pump's number.
    std::function<void(int)> onPump;
    int pumps = 0;

    // Off for large meshes: pumps, meter and repaints are then only counted.
    bool logging = true;
    std::vector<std::string> log;
    std::vector<std::string> messages;

    using TMeltCore::IsAddedObject;
    using TMeltCore::RegisterAddedObject;

    // The log entries that start with prefix, in order.
    std::vector<std::string> Entries(const std::string& prefix) const;
    // The meter positions, in order.
    std::vector<int> MeterPositions() const;

protected:
    void SetControlVisible(MeltControl control, bool visible) override;
    void RepaintNow(MeltControl control) override;
    void SetStatusCaption(const std::string& caption) override;
    void SetMeterPosition(int percent) override;
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override;
    bool SubDivideLit() override;
    bool SmoothLit() override;
    int PassesValue() override;
    int TensionValue() override;

private:
    void Note(const std::string& entry);
};

const char* ControlName(MeltControl control);
