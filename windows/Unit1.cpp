#include "Unit1.h"

#include <string>

#include "ShowPluginWindow.h"
#include "Unit1Layout.h"
#include "Unit2.h"
#include "tsxTypes.h"

TForm1* ToolWindow = nullptr;

TForm1::TForm1() : TtsxForm("Form1", kForm1Settings) {}

bool TForm1::ReadLayout() {
    if (!BuildLayout(Form1Layout()))
        return false;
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
    if (!ledquaddiv.Lit() && !ledmelt.Lit())
        return;
    FSelection = tsx::tsxGetCurrentSelection();
    if ((tsx::tsxSobjGetType(FSelection) & 0xFF) != tsxTypePolyhedron) {
        ui::ShowMessage("Select Single-Mesh Object to Melt");
        return;
    }
    ui::SetVisible(btnsel.Handle(), false);
    ui::SetVisible(btnmelt.Handle(), true);
    if (ledquaddiv.Lit()) {
        btnmelt.Click();
        ui::SetVisible(btnsel.Handle(), true);
        return;
    }
    // The manual path: the user may quad-divide the copy in the host before
    // the second press smooths the current selection.
    tsx::tsxGNodeCopy(FSelection, &FSource);
    tsx::tsxSceneAddObject(FSource, 1);
    RegisterAddedObject(FSource);
    ui::SetVisible(Panel4, true);
}

void TForm1::btnmeltClick() {
    FRunning = true;
    try {
        TMeltCore::btnmeltClick();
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
        Close();   // the release is deferred, so the caller may still use the window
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

HWND TForm1::WindowOf(MeltControl control) const {
    switch (control) {
    case MeltControl::btnsel: return btnsel.Handle();
    case MeltControl::btnmelt: return btnmelt.Handle();
    case MeltControl::Panel4: return Panel4;
    case MeltControl::Label5: return Label5;
    case MeltControl::pbar1: return pbar1.Handle();
    case MeltControl::btncancel: return btncancel.Handle();
    case MeltControl::Image1: return Image1;
    case MeltControl::ToolWindow: return Handle();
    }
    return nullptr;
}

void TForm1::SetControlVisible(MeltControl control, bool visible) { ui::SetVisible(WindowOf(control), visible); }

// Every change a run makes invalidates what it changed (the meter only when
// another segment lights), so painting what is invalid shows each change at
// once without repainting the unchanged picture and meter at every vertex.
void TForm1::RepaintNow(MeltControl control) { ui::UpdateNow(WindowOf(control)); }

void TForm1::SetStatusCaption(const std::string& caption) { SetWindowTextA(Label5, caption.c_str()); }

void TForm1::SetMeterPosition(int percent) { pbar1.SetPosition(percent); }

void TForm1::ProcessMessages() { ui::ProcessMessages(); }

void TForm1::ShowMessage(const std::string& text) { ui::ShowMessage(text); }

bool TForm1::SubDivideLit() { return ledquaddiv.Lit(); }

bool TForm1::SmoothLit() { return ledmelt.Lit(); }

int TForm1::PassesValue() { return passes.Value(); }

int TForm1::TensionValue() { return smooth.Value(); }
