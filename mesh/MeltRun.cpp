#include <new>

#include "bridge/FPU.h"
#include "bridge/tsxTypes.h"
#include "mesh/MeltCore.h"
#include "mesh/MeshErrors.h"

void TMeltCore::Melt() {
    InitFPU();
    FLastResult = 0;
    FLargestRing = 0;
    FRingBuilds = 0;
    try {
        if (DivideWanted()) QuadDiv(tsx::tsxGetCurrentSelection());
        if (SmoothWanted() && !FDivideCancelled) RunPasses();
    } catch (const std::bad_alloc&) {
        // The extension's own lists: reported as the host's memory is.
        CloseRun();
        ThrowOutOfMemory("the run's working lists");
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
    const int passes = PassCount();
    for (int pass = 1; pass <= passes; ++pass) {
        const MeltPhase phase = MeltPhase::Pass(pass, passes);
        PhaseBegins(phase);
        bool completed = false;
        try {
            completed = SmoothingPass(pass < passes);
        } catch (...) {
            PhaseEnds(phase);
            throw;
        }
        PhaseEnds(phase);
        if (!completed || FCancelRequested) break;
    }
}

void TMeltCore::CloseRun() {
    FCancelRequested = 0;
    FDivideCancelled = 0;
    FRingFaces = nullptr;
    FRingFaceCount = 0;
    // A vertex of very many faces may have grown the walk's sets. The rings
    // and their snapshot go back too: in a 32-bit process the next run's
    // subdivision needs the room more than its first pass needs the pages.
    FRingWalk = RingWalk();
    FRings.Release();
    FRingCorners.Release();
    FRingsFollow = 0;
    FBorders.Release();
    FBordersBuilt = false;
    tsx::tsxSceneDraw();
    RunEnds();
}

bool TMeltCore::CheckPolyhedron(tsxHandle object) {
    if ((tsx::tsxSobjGetType(object) & 0xFF) == tsxTypePolyhedron) return true;
    ShowMessage("Select Single-Mesh Object to Melt");
    return false;
}

void TMeltCore::RegisterAddedObject(tsxHandle object) { FAddedObjects.insert(object); }

bool TMeltCore::IsAddedObject(tsxHandle object) const { return FAddedObjects.count(object) != 0; }
