// The melt run: the quad subdivision, the neighbour ring and the smoothing
// passes, over the host API slots. The tool window derives from this class and
// so owns these operations as its methods; the command-line tool and the tests
// derive from it too. It tells its window what the run is doing only through
// the hooks below, in the run's own terms, and includes no platform header.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "bridge/FPU.h"
#include "mesh/BorderVertices.h"
#include "mesh/CornerArray.h"
#include "mesh/FirstCornerTable.h"
#include "mesh/MeltPhase.h"
#include "mesh/NeighbourList.h"
#include "mesh/PreparedFaces.h"
#include "mesh/RecordFaces.h"
#include "mesh/RingWalk.h"
#include "mesh/SharedPointCache.h"
#include "mesh/UninitializedAllocator.h"
#include "mesh/VertexIndex.h"
#include "mesh/WeldRule.h"
#include "parallel/WorkerPool.h"
#include "tsxapi/TsxApi.h"

// What the last subdivision made.
struct DivideStatistics {
    int32_t sourceFaces = 0;
    int32_t quads = 0;
    int32_t vertices = 0;
    int32_t uvs = 0;
    // Quad corners that found their point already among the vertices: 4 per
    // quad, less one for every vertex made.
    int64_t mergedPoints = 0;
    // What the weld rule merged that was not the same position.
    WeldStatistics welds;
};

class TMeltCore : protected VertexIndex {
public:
    virtual ~TMeltCore() = default;

    // The whole Melt operation, run by the click handler of the second Melt
    // button. An error (a broken source mesh, or memory that the host cannot
    // give: EOutOfMemory) ends the run after its closing steps, with nothing
    // of the failing step in the scene; the caller reports it.
    void Melt();
    // Subdivides the polyhedron into a new all-quad polyhedron in the scene.
    void QuadDiv(tsxHandle source);
    // Asks the host once for FSource's faces and finds the first corner of
    // each of its vertexCount vertices, which GetRing starts from: after the
    // face adjacency, before GetRing. (A pass asks for the faces itself; it
    // walks each ring with GetRing only in a 32-bit process on one thread,
    // and otherwise reads every ring from FRings.)
    void ReadRingFaces(int32_t vertexCount);
    // Fills FRing and FRingCount with the edge neighbours of vertex v of
    // FSource, walking its face adjacency (RingWalk.h).
    void GetRing(int32_t v);

    // Threads that may share the run's work, or none: the run then works on
    // the calling thread alone. The result is the same either way.
    void SetWorkers(WorkerPool* workers) { FWorkers = workers; }

    // The object that the last run or subdivision added last (0 when it
    // added none): the current selection when it ended.
    tsxHandle LastResult() const { return FLastResult; }
    // The longest ring of the last run's passes.
    int32_t LargestRing() const { return FLargestRing; }
    // Whether a pass's rings serve the next pass over the same corners, and
    // are walked over the compact copy of the corners that proves them the
    // same. Not in a 32-bit process: the copy takes 8 bytes a corner, room
    // that the largest meshes' passes need; the rings are walked over the
    // host's records and built again each pass there, as the extension
    // always did.
    static constexpr bool kRingsKeptBetweenPasses = sizeof(void*) >= 8;
    // How often the last run's passes built their rings; the others reused them.
    int32_t RingBuilds() const { return FRingBuilds; }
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
    // What the run tells its window, in the order it happens. The subdivision
    // is one phase and every smoothing pass another; a phase ends also when it
    // is cancelled or broken off by an error, and RunEnds follows on every way
    // out of Melt.
    virtual void PhaseBegins(const MeltPhase& phase) = 0;
    virtual void PhaseEnds(const MeltPhase& phase) = 0;
    // Of the phase's items (faces, or vertices), done are finished and the
    // next is under way.
    virtual void Progress(int64_t done, int64_t total) = 0;
    // Handles pending input; a cancel sets FCancelRequested meanwhile.
    virtual void ProcessMessages() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void RunEnds() = 0;
    // The settings, each read at the moment the run needs it, since the user
    // may change them while the run handles input.
    virtual bool DivideWanted() = 0;   // at the start of the run
    virtual bool SmoothWanted() = 0;   // after the subdivision
    virtual int PassCount() = 0;       // once, when the passes begin
    virtual int TensionPercent() = 0;  // at the start of every pass, 0 to 100
    // At the start of every pass: whether border vertices (BorderVertices.h)
    // keep their positions. The tool window never holds them.
    virtual bool KeepBordersWanted() { return false; }
    // How often a pass handles input. The tool window needs it at every ring
    // entry to stay responsive; a window that only has to notice a cancel
    // (the command line) once per vertex, and then the pass may spread over
    // the workers, handling input and reporting progress on this thread.
    enum class PumpRate { EveryRingEntry, EveryVertex };
    virtual PumpRate PassPumpRate() { return PumpRate::EveryRingEntry; }

    // True when the object is a polyhedron, whatever the upper bits of its
    // type code; otherwise asks the user to select one.
    bool CheckPolyhedron(tsxHandle object);

    // An object that the extension put into the scene (the manual path's
    // copy). A pass deletes its input only when the input is such an object;
    // the subdivision's result and each pass's output are registered by the run.
    void RegisterAddedObject(tsxHandle object);
    bool IsAddedObject(tsxHandle object) const;

private:
    struct QuadCorners {
        int32_t vertex[4];
    };

    // Returns the source's face count.
    int32_t DivideFaces(tsxHandle source);
    // Numbers faces [begin, end) of the block Numbered() holds, face by face.
    void NumberBlock(FaceRecord* const* faces, int32_t begin, int32_t end, int32_t faceCount);
    PreparedFaces& Numbered() { return FPreparedBlocks[FNumberedBlock]; }
    PreparedFaces& Following() { return FPreparedBlocks[FNumberedBlock ^ 1]; }
    // Of a face of the block Numbered() holds, before it is numbered.
    void FetchLines(FaceRecord* const* faces, int32_t face);
    void LeadFace(FaceRecord* const* faces, int32_t face);
    void PrepareMidpoints(FaceRecord* const* faces, int32_t face);
    void PrepareMidpointsAhead(FaceRecord* const* faces, int32_t face);
    void FindEdges(const CornerRecord* corners, int n);
    void AddQuads(int32_t face, const CornerRecord* corners, int n, uint16_t material);
    int32_t OfferPoint(int32_t face, int corner, int quadCorner, const PreparedPoint& point);
    void BuildDivided(tsxHandle source);
    void FillDivided(tsxHandle source, tsxHandle result, int32_t vertexCount, int32_t uvCount, int32_t quadCount);
    // Vertex i and texture coordinate i of the result from the lists, for
    // every i below uvCount (the vertices stop at vertexCount).
    void CopyDividedArrays(Vec3f* vertices, int32_t vertexCount, UV2f* uvs, int32_t uvCount) const;
    void EndDivide();
    void EmptyDivideLists() noexcept;
    void ReleaseDivideLists() noexcept;
    // The index and the caches beside it, once the result holds its points.
    void ReleasePointLists() noexcept;
    void ReleaseQuadCorners() noexcept;
    void RunPasses();
    // False when the run must end: the current selection is no polyhedron.
    // Only a pass that another follows keeps what its rings were built from.
    bool SmoothingPass(bool passFollows);
    // Asks the host for FSource's faces (FRingFaces).
    void AskRingFaces();
    // Makes FRings (and FBorders when held) those of FSource: kept when
    // FSource is the last pass's output and its faces match FRingCorners,
    // built afresh otherwise, and then kept for the next pass if one follows.
    void PrepareRings(int32_t vertexCount, bool holdBorders, bool passFollows);
    // The two ways of building them: over the compact copy of the corners,
    // or over the host's records.
    void BuildRingsFromCopy(int32_t vertexCount, bool passFollows);
    void BuildRingsFromRecords(int32_t vertexCount);
    // Vertices of FBorders, when held, keep the copy's positions.
    void SmoothVertices(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders);
    void SmoothPumpingEveryEntry(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders);
    void SmoothPumpingEveryVertex(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders);
    void SmoothOnWorkers(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders);
    // Vertex v's ring: from FRings when the pass listed them, else walked now
    // into FRing.
    struct RingView {
        const int32_t* entries;
        int32_t count;
    };
    RingView RingOf(int32_t v) {
        if (FRingsListed) return {FRings.Ring(v), FRings.RingCount(v)};
        GetRing(v);
        return {FRing.data(), FRingCount};
    }
    void CloseRun();
    // Pending messages may have run code that changed the x87 control word.
    // Inline: the passes pump once per ring entry.
    void PumpMessages() {
        ProcessMessages();
        // Reloading costs more than looking, and the word rarely changes.
        if ((CurrentControlWord() & kControlWordMeaningfulBits) != kExtensionControlWord) InitFPU();
    }

    WorkerPool* FWorkers = nullptr;
    tsxHandle FLastResult = 0;
    int32_t FLargestRing = 0;
    int32_t FRingBuilds = 0;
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
    // The block of faces being numbered and, with workers, the next one,
    // which they prepare meanwhile.
    PreparedFaces FPreparedBlocks[2];
    int FNumberedBlock = 0;
    std::vector<int32_t> FPointVertex;  // per point of the face being numbered: its vertex
    // Per edge of the face being numbered: its number in the point cache
    // (null: no room there), as FindEdges found or made it.
    std::vector<int32_t*> FEdgeNumbers;
    // The face after the one being numbered, once its midpoints were made
    // ahead; -1 before that.
    int32_t FMidpointsAheadFace = -1;
    SharedPointCache FSharedPoints;
    // Per quad, apart: the corners go back once the result's faces hold
    // them, before the host's adjacency of those faces needs the room; the
    // materials are painted after it.
    std::vector<QuadCorners, UninitializedAllocator<QuadCorners>> FQuads;
    std::vector<uint16_t, UninitializedAllocator<uint16_t>> FQuadMaterials;
    // FSource's faces as AskRingFaces asked for them.
    FaceRecord** FRingFaces = nullptr;
    int32_t FRingFaceCount = 0;
    FirstCornerTable FFirstCorners;
    RingWalk FRingWalk;
    // Every ring of the passes' topology, what it was built from, and the
    // object that the next pass may find them valid for: the last output.
    NeighbourList FRings;
    // Whether this pass's rings are in FRings. A 32-bit pass on one thread,
    // which keeps no rings for the next, walks each ring when it comes to it:
    // the list's 4 bytes an entry are room that the largest meshes need.
    bool FRingsListed = false;
    // FSource's corners in 64-bit: what the rings were walked over, and
    // kept while a pass follows, what the next pass's faces must match.
    CornerArray FRingCorners;
    tsxHandle FRingsFollow = 0;
    BorderVertices FBorders;  // of FRings' topology, built only when borders are held
    bool FBordersBuilt = false;
};
