// A melt core without a window: every hook does nothing, and the switches and
// sliders are plain fields.
#pragma once

#include "MeltCore.h"

class NullMeltCore : public TMeltCore {
public:
    bool subDivide = true;
    bool smooth = true;
    int passes = 1;
    int tension = 0;

protected:
    void SetControlVisible(MeltControl, bool) override {}
    void RepaintNow(MeltControl) override {}
    void SetStatusCaption(const std::string&) override {}
    void SetMeterPosition(int) override {}
    void ProcessMessages() override {}
    void ShowMessage(const std::string&) override {}
    bool SubDivideLit() override { return subDivide; }
    bool SmoothLit() override { return smooth; }
    int PassesValue() override { return passes; }
    int TensionValue() override { return tension; }
};
