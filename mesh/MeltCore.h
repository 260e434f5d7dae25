// The melt run: the quad subdivision, the neighbour ring and the smoothing
// passes, over the host API slots. The tool window derives from this class and
// so owns these operations as its methods; the command-line tool and the tests
// derive from it too. It reaches its window only through the hooks below and
// includes no platform header.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "FPU.h"
#include "FacePoints.h"
#include "FirstCornerTable.h"
#include "RingWalk.h"
#include "SharedPointCache.h"
#include "TsxApi.h"
#include "VertexIndex.h"

// The controls of the tool window that a run shows, hides or repaints.
enum class MeltControl { btnsel, btnmelt, Panel4, Label5, pbar1, btncancel, Image1, ToolWindow };

// What the last subdivision made.
struct DivideStatistics {
    int32_t sourceFaces = 0;
    int32_t quads = 0;
    int32_t vertices = 0;
    int32_t uvs = 0;
    // Quad corners that found their point already among the vertices: 4 per
    // quad, less one for every vertex made.
    int64_t mergedPoints = 0;
};

class TMeltCore : protected VertexIndex {
public:
    virtual ~TMeltCore() = default;

    // The whole Melt operation, as the click handler of the second Melt button.
    // An error (a broken source mesh) ends the run after its closing steps,
    // with nothing of the failing step in the scene; the caller reports it.
    void btnmeltClick();
    // Subdivides the polyhedron into a new all-quad polyhedron in the scene.
    void QuadDiv(tsxHandle source);
    // Fills FRing and FRingCount with the edge neighbours of vertex v of
    // FSource, walking its face adjacency (RingWalk.h), which must be computed.
    void GetRing(int32_t v);

    // The object that the last run or subdivision added last (0 when it
    // added none): the current selection when it ended.
    tsxHandle LastResult() const { return FLastResult; }
    // The largest FRingCount of the last run's passes.
    int32_t LargestRing() const { return FLargestRing; }
    // What the last subdivision made; zeros when it was cancelled or failed.
    const DivideStatistics& LastDivide() const { return FLastDivide; }

    tsxHandle FSelection = 0;
    tsxHandle FSource = 0;
    tsxHandle FTarget = 0;
    int32_t FRingCount = 0;
    std::vector<int32_t> FRing;  // FRingCount entries, however many faces meet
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

    // An object that the extension put into the scene (btnselClick's copy).
    // A pass deletes its input only when the input is such an object; the
    // subdivision's result and each pass's output are registered by the run.
    void RegisterAddedObject(tsxHandle object);
    bool IsAddedObject(tsxHandle object) const;

private:
    struct QuadCorners {
        int32_t vertex[4];
        uint16_t material;
    };

    // Returns the source's face count.
    int32_t DivideFaces(tsxHandle source);
    void AddQuads(int32_t face, const CornerRecord* corners, int n, uint16_t material);
    int32_t OfferPoint(int32_t face, int corner, int quadCorner, const PreparedPoint& point);
    void BuildDivided(tsxHandle source);
    void EndDivide();
    void EmptyDivideLists() noexcept;
    void ReleaseDivideLists() noexcept;
    void RunPasses();
    // False when the run must end: the current selection is no polyhedron.
    bool SmoothingPass(int pass);
    void SmoothVertices(const Vec3f* src, Vec3f* dst, int32_t count, long double weight);
    void GatherRing(int32_t v);
    void CloseRun();
    // Pending messages may have run code that changed the x87 control word.
    // Inline: the passes pump once per ring entry.
    void PumpMessages() {
        ProcessMessages();
        // Reloading costs more than looking, and the word rarely changes.
        if ((CurrentControlWord() & kControlWordMeaningfulBits) != kExtensionControlWord) InitFPU();
    }

    tsxHandle FLastResult = 0;
    int32_t FLargestRing = 0;
    DivideStatistics FLastDivide;
    std::unordered_set<tsxHandle> FAddedObjects;

    // The source's VertexTransform and, right behind it, its AxesPosition.
    struct {
        VertexTransform transform;
        AxesPosition axes;
    } FWorkingBlock{};

    // Working data, emptied when its run ends but kept in memory from run to
    // run: a mesh is often divided again at about the same size, and writing
    // memory already mapped costs far less than faulting in and zeroing
    // fresh pages, which for a large mesh took a fifth of the subdivision.
    // The subdivision's lists go back when passes begin (RunPasses).
    FacePoints FFacePoints;
    std::vector<int32_t> FPointVertex;  // per point of the face: its vertex, -1 until offered
    std::vector<int32_t*> FPointShared;  // per point of the face: its entry in FSharedPoints, or null
    std::vector<PreparedPoint> FPreparedPoints;
    SharedPointCache FSharedPoints;
    std::vector<QuadCorners> FQuads;
    // The faces of the pass's input, asked once per pass after its adjacency.
    FaceRecord** FPassFaces = nullptr;
    int32_t FPassFaceCount = 0;
    FirstCornerTable FFirstCorners;
    RingWalk FRingWalk;
};
