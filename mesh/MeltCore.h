// The melt run: the quad subdivision, the neighbour ring and the smoothing
// passes, over the host API slots. The tool window derives from this class and
// so owns these operations as its methods; the command-line tool and the tests
// derive from it too. It reaches its window only through the hooks below and
// includes no platform header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TsxApi.h"
#include "VertexIndex.h"

// The controls of the tool window that a run shows, hides or repaints.
enum class MeltControl { btnsel, btnmelt, Panel4, Label5, pbar1, btncancel, Image1, ToolWindow };

class TMeltCore : protected VertexIndex {
public:
    virtual ~TMeltCore() = default;

    // The whole Melt operation, as the click handler of the second Melt button.
    void btnmeltClick();
    // Subdivides the polyhedron into a new all-quad polyhedron in the scene.
    void QuadDiv(tsxHandle source);
    // Fills FRing and FRingCount with the edge neighbours of vertex v of FSource.
    void GetRing(int32_t v);

    tsxHandle FSelection = 0;
    tsxHandle FSource = 0;
    tsxHandle FTarget = 0;
    int32_t FRingCount = 0;
    std::vector<int32_t> FRing;
    uint8_t FDivideCancelled = 0;
    uint8_t FCancelRequested = 0;

protected:
    // What a run needs of its window, called in the order the run makes its
    // visible changes.
    virtual void SetControlVisible(MeltControl control, bool visible) = 0;
    virtual void RepaintNow(MeltControl control) = 0;
    virtual void SetStatusCaption(const std::string& caption) = 0;  // Label5
    virtual void SetMeterPosition(int percent) = 0;                 // pbar1, 0 to 100
    // Handles pending window messages; Cancel may set FCancelRequested meanwhile.
    virtual void ProcessMessages() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // The switches and sliders, read when the run needs them.
    virtual bool SubDivideLit() = 0;  // ledquaddiv
    virtual bool SmoothLit() = 0;     // ledmelt
    virtual int PassesValue() = 0;    // passes, 1 to 10
    virtual int TensionValue() = 0;   // smooth, 0 to 100
};
