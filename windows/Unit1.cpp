#include "windows/Unit1.h"

#include <algorithm>
#include <string>

#include "bridge/ShowPluginWindow.h"
#include "bridge/tsxTypes.h"
#include "controls/MeterSegments.h"
#include "mesh/MeshErrors.h"
#include "mesh/MeterPosition.h"
#include "windows/Unit1Layout.h"
#include "windows/Unit2.h"

TForm1* ToolWindow = nullptr;

TForm1::TForm1() : TtsxForm("Form1", kForm1Settings) {}

bool TForm1::ReadLayout() {
    if (!BuildLayout(Form1Layout())) return false;
    StaticText1 = Control("StaticText1");
    StaticText2 = Control("StaticText2");
    Panel1 = Control("Panel1");
    Panel2 = Control("Panel2");
    Panel3 = Control("Panel3");
    btnsel = controls::CaptionButton(Control("btnsel"));
    btnmelt = controls::CaptionButton(Control("btnmelt"));
    passes = controls::VerticalSlider(Control("passes"));
    smooth = controls::VerticalSlider(Control("smooth"));
    Panel4 = Control("Panel4");
    Label1 = Control("Label1");
    Label2 = Control("Label2");
    Label3 = Control("Label3");
    Label4 = Control("Label4");
    Label5 = Control("Label5");
    lpasses = Control("lpasses");
    lsmooth = Control("lsmooth");
    pbar1 = controls::SegmentedMeter(Control("pbar1"));
    Image1 = Control("Image1");
    BitBtn1 = Control("BitBtn1");
    Panel5 = Control("Panel5");
    ledquaddiv = controls::LedLabel(Control("ledquaddiv"));
    ledmelt = controls::LedLabel(Control("ledmelt"));
    StaticText3 = Control("StaticText3");
    btncancel = controls::CaptionButton(Control("btncancel"));
    TransparentButton1 = controls::CaptionButton(Control("TransparentButton1"));
    return true;
}

void TForm1::FormCreate() { ui::SetVisible(pbar1.Handle(), false); }

void TForm1::FormClose(ui::TCloseAction& action) {
    // The run keeps using the window until it ends: a close during it
    // becomes a cancel, and the window closes once the run is over.
    if (FRunning) {
        FCancelRequested = 1;
        FClosePending = true;
        action = ui::TCloseAction::None;
        return;
    }
    action = ui::TCloseAction::Free;
    ToolWindow = nullptr;
}

void TForm1::btnselClick() {
    if (!ledquaddiv.Lit() && !ledmelt.Lit()) return;
    FSelection = tsx::tsxGetCurrentSelection();
    if (!CheckPolyhedron(FSelection)) return;
    ui::SetVisible(btnsel.Handle(), false);
    ui::SetVisible(btnmelt.Handle(), true);
    if (ledquaddiv.Lit()) {
        btnmelt.Click();
        ui::SetVisible(btnsel.Handle(), true);
        return;
    }
    // The manual path: the user may quad-divide the copy in the host before
    // the second press smooths the current selection.
    FSource = 0;
    tsx::tsxGNodeCopy(FSelection, &FSource);
    if (FSource == 0) {
        ui::SetVisible(btnmelt.Handle(), false);
        ui::SetVisible(btnsel.Handle(), true);
        ThrowOutOfMemory("the copy of the selected mesh");
    }
    tsx::tsxSceneAddObject(FSource, 1);
    RegisterAddedObject(FSource);
    ui::SetVisible(Panel4, true);
}

void TForm1::btnmeltClick() {
    FRunning = true;
    ui::SetVisible(btnmelt.Handle(), false);
    try {
        Melt();
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
}

void TForm1::EndRun() {
    FRunning = false;
    if (FClosePending) {
        FClosePending = false;
        Close();  // the release is deferred, so the caller may still use the window
    }
}

void TForm1::passesChange() { SetWindowTextA(lpasses, std::to_string(passes.Value()).c_str()); }

void TForm1::smoothChange() { SetWindowTextA(lsmooth, (std::to_string(smooth.Value()) + "%").c_str()); }

void TForm1::btncancelClick() { FCancelRequested = 1; }

void TForm1::BitBtn1Click() { btncancel.Click(); }

void TForm1::lpassesDblClick() { Close(); }

void TForm1::ledquaddivClick() { ledquaddiv.SetLit(!ledquaddiv.Lit()); }

void TForm1::ledmeltClick() { ledmelt.SetLit(!ledmelt.Lit()); }

void TForm1::TransparentButton1Click() { ShowPluginWindow(HelpWindow); }

// The subdivision and the first pass start from a window at rest (or just
// after a subdivision): the hint goes, and the run's controls appear.
void TForm1::PhaseBegins(const MeltPhase& phase) {
    // The new phase's steps may be slower than the last one's.
    FCallsPerClockRead = 1;
    FCallsBeforeClockRead = 1;
    if (phase.IsDividing() || phase.pass == 1) {
        ui::SetVisible(Panel4, false);
        FMeterUnpainted = false;
        ui::UpdateNow(Handle());
        ShowRunControls(true);
    }
    const std::string caption = phase.IsDividing() ? "Dividing" : "Pass: " + std::to_string(phase.pass);
    SetWindowTextA(Label5, caption.c_str());
    ui::UpdateNow(Label5);
}

void TForm1::PhaseEnds(const MeltPhase& phase) {
    if (!phase.IsDividing()) return;
    ResetMeter();
    ui::SetVisible(btnmelt.Handle(), false);
    ShowRunControls(false);
}

void TForm1::RunEnds() {
    ResetMeter();
    ShowRunControls(false);
    ui::SetVisible(btnsel.Handle(), true);
}

void TForm1::ShowRunControls(bool shown) {
    ui::SetVisible(Label5, shown);
    ui::SetVisible(pbar1.Handle(), shown);
    ui::SetVisible(btncancel.Handle(), shown);
}

// Under Wine every repaint request and every look at the message queue is a
// round trip to the server (some 50 us), a read of the clock or of a
// control's state a call into the system (over 100 ns), and a run makes
// progress at each face and vertex and pumps at each ring entry (some 20 ns
// of arithmetic). So progress touches the meter only when its percentage
// changes, at most 101 times a phase, and repaints it only when its lit
// segments change (the thermometer behind it never does); the queue is
// looked at every few milliseconds, sooner than any input can tell, and the
// clock that says when is read only every so many calls.
void TForm1::Progress(int64_t done, int64_t total) {
    if (total == FMeterTotal && done >= FMeterFrom && done < FMeterUntil) return;
    FMeterTotal = total;
    FMeterFrom = done;
    FMeterUntil = NextMeterStep(done, total);
    SetMeter(MeterPosition(done, total));
    RepaintMeter();
}

void TForm1::SetMeter(int percent) {
    // The meter shows only whole segments; most steps change none.
    if (controls::LitSegmentCount(percent) != controls::LitSegmentCount(pbar1.Position())) FMeterUnpainted = true;
    pbar1.SetPosition(percent);
}

void TForm1::ResetMeter() {
    FMeterTotal = -1;
    SetMeter(0);
    RepaintMeter();
}

void TForm1::RepaintMeter() {
    if (!FMeterUnpainted) return;
    FMeterUnpainted = false;
    ui::UpdateNow(pbar1.Handle());
}

// The calls between two reads of the clock double while the reads come
// sooner than kClockReadsApart and shrink in proportion when they come
// later, so a caller whose steps get slower (the next phase, a face of many
// corners) soon has the clock read at every call again.
void TForm1::ProcessMessages() {
    if (--FCallsBeforeClockRead > 0) return;
    using Clock = std::chrono::steady_clock;
    constexpr auto kPumpInterval = std::chrono::milliseconds(5);
    constexpr auto kClockReadsApart = std::chrono::microseconds(100);
    constexpr int32_t kMostCallsPerClockRead = 1024;
    const Clock::time_point now = Clock::now();
    const Clock::duration sinceRead = now - FLastClockRead;
    if (sinceRead < kClockReadsApart / 2) {
        FCallsPerClockRead = std::min(FCallsPerClockRead * 2, kMostCallsPerClockRead);
    } else if (sinceRead > kClockReadsApart * 2) {
        FCallsPerClockRead =
            std::max<int32_t>(1, static_cast<int32_t>(FCallsPerClockRead * kClockReadsApart / sinceRead));
    }
    FCallsBeforeClockRead = FCallsPerClockRead;
    FLastClockRead = now;
    if (now < FNextPump) return;
    ui::ProcessMessages();
    // Handling input may take long (a drag, a box): that is no step of the caller's.
    FLastClockRead = Clock::now();
    FNextPump = FLastClockRead + kPumpInterval;
}

void TForm1::ShowMessage(const std::string& text) { ui::ShowMessage(text); }

bool TForm1::DivideWanted() { return ledquaddiv.Lit(); }

bool TForm1::SmoothWanted() { return ledmelt.Lit(); }

int TForm1::PassCount() { return passes.Value(); }

int TForm1::TensionPercent() { return smooth.Value(); }
