// The tool window: switches, sliders, Melt, the thermometer with its meter,
// Cancel, "?" and the manual-path hint. It owns the melt run (TMeltCore) and
// shows the run's phases and progress on its controls.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bridge/tsxForms.h"
#include "controls/CaptionButton.h"
#include "controls/LedLabel.h"
#include "controls/SegmentedMeter.h"
#include "controls/VerticalSlider.h"
#include "mesh/MeltCore.h"

class TForm1 : public TtsxForm, public TMeltCore {
public:
    TForm1();

    // The controls, in declaration order.
    HWND StaticText1 = nullptr;
    HWND StaticText2 = nullptr;
    HWND Panel1 = nullptr;
    HWND Panel2 = nullptr;
    HWND Panel3 = nullptr;
    controls::CaptionButton btnsel;
    controls::CaptionButton btnmelt;
    controls::VerticalSlider passes;
    controls::VerticalSlider smooth;
    HWND Panel4 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Label5 = nullptr;
    HWND lpasses = nullptr;
    HWND lsmooth = nullptr;
    controls::SegmentedMeter pbar1;
    HWND Image1 = nullptr;
    HWND BitBtn1 = nullptr;
    HWND Panel5 = nullptr;
    controls::LedLabel ledquaddiv;
    controls::LedLabel ledmelt;
    HWND StaticText3 = nullptr;
    controls::CaptionButton btncancel;
    controls::CaptionButton TransparentButton1;

    // The handlers the layout binds.
    void btnselClick();
    void btnmeltClick();
    void passesChange();
    void smoothChange();
    void btncancelClick();
    void BitBtn1Click();
    void lpassesDblClick();
    void ledquaddivClick();
    void ledmeltClick();
    void TransparentButton1Click();

protected:
    bool ReadLayout() override;
    void FormCreate() override;
    void FormClose(ui::TCloseAction& action) override;

    void PhaseBegins(const MeltPhase& phase) override;
    void PhaseEnds(const MeltPhase& phase) override;
    void Progress(int64_t done, int64_t total) override;
    void ProcessMessages() override;
    void ShowMessage(const std::string& text) override;
    void RunEnds() override;
    bool DivideWanted() override;
    bool SmoothWanted() override;
    int PassCount() override;
    int TensionPercent() override;

private:
    void EndRun();
    void ShowRunControls(bool shown);
    void SetMeter(int percent);
    // To 0, from whatever the last progress showed.
    void ResetMeter();
    void RepaintMeter();

    bool FRunning = false;         // a melt run is on the stack
    bool FClosePending = false;    // closed during the run: close when it has ended
    bool FMeterUnpainted = false;  // the meter's lit segments changed since it was last painted
    // The items of FMeterTotal from FMeterFrom up to FMeterUntil show the
    // meter's current percentage; a total of -1: none does.
    int64_t FMeterTotal = -1;
    int64_t FMeterFrom = 0;
    int64_t FMeterUntil = 0;
    std::chrono::steady_clock::time_point FNextPump{};
    std::chrono::steady_clock::time_point FLastClockRead{};
    int32_t FCallsPerClockRead = 1;
    int32_t FCallsBeforeClockRead = 1;
};

// The single tool window, or none.
extern TForm1* ToolWindow;
