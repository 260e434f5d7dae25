// The tool window: switches, sliders, Melt, the thermometer with its meter,
// Cancel, "?" and the manual-path hint. It owns the melt run (TMeltCore) and
// shows the run's progress through the run's window hooks.
#pragma once

#include <windows.h>

#include <string>

#include "CaptionButton.h"
#include "LedLabel.h"
#include "MeltCore.h"
#include "SegmentedMeter.h"
#include "VerticalSlider.h"
#include "tsxForms.h"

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
    HWND WindowOf(MeltControl control) const;
    void EndRun();

    bool FRunning = false;        // a melt run is on the stack
    bool FClosePending = false;   // closed during the run: close when it has ended
};

// The single tool window, or none.
extern TForm1* ToolWindow;
