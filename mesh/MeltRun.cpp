#include "FPU.h"
#include "MeltCore.h"
#include "tsxTypes.h"

void TMeltCore::btnmeltClick() {
    InitFPU();
    FLastResult = 0;
    FLargestRing = 0;
    try {
        SetControlVisible(MeltControl::btnmelt, false);
        if (SubDivideLit()) QuadDiv(tsx::tsxGetCurrentSelection());
        if (SmoothLit() && !FDivideCancelled) RunPasses();
    } catch (...) {
        CloseRun();
        throw;
    }
    CloseRun();
}

void TMeltCore::RunPasses() {
    // The passes need room for their input, its copy and the host's
    // adjacency, more than the subdivision before them: its lists go back.
    ReleaseDivideLists();
    FCancelRequested = 0;
    SetControlVisible(MeltControl::Panel4, false);
    RepaintNow(MeltControl::ToolWindow);
    SetControlVisible(MeltControl::Label5, true);
    SetControlVisible(MeltControl::pbar1, true);
    SetControlVisible(MeltControl::btncancel, true);
    const int passes = PassesValue();
    for (int pass = 1; pass <= passes; ++pass) {
        if (!SmoothingPass(pass) || FCancelRequested) break;
    }
}

void TMeltCore::CloseRun() {
    FCancelRequested = 0;
    FDivideCancelled = 0;
    FPassFaces = nullptr;
    FPassFaceCount = 0;
    // A vertex of very many faces may have grown the walk's sets.
    FRingWalk = RingWalk();
    tsx::tsxSceneDraw();
    SetMeterPosition(0);
    RepaintNow(MeltControl::pbar1);
    SetControlVisible(MeltControl::Label5, false);
    SetControlVisible(MeltControl::pbar1, false);
    SetControlVisible(MeltControl::btncancel, false);
    RepaintNow(MeltControl::Image1);
    SetControlVisible(MeltControl::btnsel, true);
}

void TMeltCore::RegisterAddedObject(tsxHandle object) { FAddedObjects.insert(object); }

bool TMeltCore::IsAddedObject(tsxHandle object) const { return FAddedObjects.count(object) != 0; }
