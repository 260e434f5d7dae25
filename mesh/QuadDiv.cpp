#include <algorithm>

#include "bridge/FPU.h"
#include "bridge/tsxTypes.h"
#include "mesh/FaultInOnWorkers.h"
#include "mesh/MeltCore.h"
#include "mesh/MeshErrors.h"
#include "mesh/ScopeExit.h"

void TMeltCore::QuadDiv(tsxHandle source) {
    InitFPU();
    FCancelRequested = 0;
    FDivideCancelled = 0;
    FLastDivide = {};
    FLastResult = 0;
    PhaseBegins(MeltPhase::Dividing());

    const ScopeExit release([this] { EmptyDivideLists(); });
    try {
        const int32_t faceCount = DivideFaces(source);
        if (!FCancelRequested) {
            BuildDivided(source);
            FLastDivide.sourceFaces = faceCount;
        }
    } catch (...) {
        EndDivide();
        throw;
    }
    EndDivide();
}

namespace {

// Faces prepared at a time per thread: enough to keep every thread busy for
// a while, few enough that their points stay in the cache until numbered.
constexpr int32_t kFacesPerThreadAndBlock = 2048;
// How many faces ahead the numbering loads the point cache's lines, and then
// the index's slots of the points the cache does not know.
constexpr int32_t kCacheLead = 6;
constexpr int32_t kSlotLead = 2;

}  // namespace

int32_t TMeltCore::DivideFaces(tsxHandle source) {
    SourceArrays arrays;
    arrays.vertices = tsx::tsxPolyhGetVxArray(source);
    arrays.uvs = tsx::tsxPolyhGetUVArray(source);
    arrays.vertexCount = tsx::tsxPolyhGetNbrVxs(source);
    const int32_t faceCount = tsx::tsxPolyhGetNbrFaces(source);
    FaceRecord** faces = tsx::tsxPolyhGetFaceptrArray(source);
    tsx::tsxPolyhGetVxTxmx(source, &FWorkingBlock.transform);
    // Only to check the corners' texture-coordinate indices against.
    arrays.uvCount = tsx::tsxPolyhGetNbrUV(source);

    const std::size_t sourceVertices = std::max(arrays.vertexCount, 0);
    const std::size_t sourceFaces = std::max(faceCount, 0);
    VertexIndex::Clear();
    // A quad mesh's result has about four times the vertices and four quads,
    // with four texture coordinates each, per face.
    Reserve(4 * sourceVertices, 16 * sourceFaces, FWorkers);
    FQuads.clear();
    FQuads.reserve(4 * sourceFaces);
    FaultInReservedOnWorkers(FQuads, FWorkers);
    FQuadMaterials.clear();
    FQuadMaterials.reserve(4 * sourceFaces);
    FaultInReservedOnWorkers(FQuadMaterials, FWorkers);
    FSharedPoints.Reset(arrays.vertexCount, FWorkers);

    // Faces are read a block ahead of their numbering; the numbering, and
    // every hook, still goes face by face. With workers, they prepare the
    // next block while this thread numbers the current one.
    const int threads = FWorkers != nullptr ? FWorkers->Threads() : 1;
    const bool ahead = threads > 1;
    const int32_t blockFaces = kFacesPerThreadAndBlock * threads;
    const auto blockEnd = [&](int32_t begin) {
        return faceCount - begin > blockFaces ? begin + blockFaces : faceCount;
    };
    FNumberedBlock = 0;
    if (faceCount > 0) Numbered().Begin(faces, 0, blockEnd(0), arrays, *this, ahead, FWorkers);
    for (int32_t begin = 0; begin < faceCount;) {
        const int32_t end = blockEnd(begin);
        Numbered().Finish();
        // Not past a face that fails: a run stops there and reads no further.
        const bool follows = end < faceCount && Numbered().FailingFace() == end;
        if (ahead && follows) Following().Begin(faces, end, blockEnd(end), arrays, *this, ahead, FWorkers);
        NumberBlock(faces, begin, end, faceCount);
        if (FCancelRequested || !follows) break;
        if (ahead) {
            FNumberedBlock ^= 1;
        } else {
            Numbered().Begin(faces, end, blockEnd(end), arrays, *this, ahead, FWorkers);
        }
        begin = end;
    }
    FPreparedBlocks[0].Clear();
    FPreparedBlocks[1].Clear();
    return faceCount;
}

void TMeltCore::NumberBlock(FaceRecord* const* faces, int32_t begin, int32_t end, int32_t faceCount) {
    const PreparedFaces& block = Numbered();
    const int32_t readable = std::min(end, block.FailingFace());
    FMidpointsAheadFace = -1;
    for (int32_t f = begin; f < std::min(begin + kSlotLead, readable); ++f) LeadFace(faces, f);
    for (int32_t f = begin; f < end; ++f) {
        Progress(f, faceCount);
        PumpMessages();
        if (FCancelRequested) return;
        if (f == block.FailingFace()) block.RaiseFailure();
        if (f + kCacheLead < readable) FetchLines(faces, f + kCacheLead);
        if (f + kSlotLead < readable) LeadFace(faces, f + kSlotLead);
        const int count = block.PointCount(f);
        if (count == 0) continue;
        const int n = (count - 1) / 2;
        const CornerRecord* corners = faces[f]->corners;
        if (!block.MidpointsPrepared()) PrepareMidpoints(faces, f);
        FindEdges(corners, n);
        if (!block.MidpointsPrepared() && f + 1 < readable) PrepareMidpointsAhead(faces, f + 1);
        AddQuads(f, corners, n, faces[f]->materialIndex);
    }
}

// The numbering waits mostly for memory: the point cache's line of a corner
// and, for a point the cache does not know, the index's slot. So a face's
// lines are fetched kCacheLead faces ahead, and its slots kSlotLead faces
// ahead, once the lines have come.
void TMeltCore::FetchLines(FaceRecord* const* faces, int32_t face) {
    const int n = (Numbered().PointCount(face) - 1) / 2;
    for (int c = 0; c < n; ++c) FSharedPoints.Prefetch(faces[face]->corners[c].vertexIndex);
}

// A point the cache knows now is never offered; the others have their slots
// fetched, the midpoints only when their keys are there.
void TMeltCore::LeadFace(FaceRecord* const* faces, int32_t face) {
    const int count = Numbered().PointCount(face);
    if (count == 0) return;
    const int n = (count - 1) / 2;
    const CornerRecord* corners = faces[face]->corners;
    const PreparedFaces::Key* keys = Numbered().Keys(face);
    const bool midpoints = Numbered().MidpointsPrepared();
    for (int c = 0; c < n; ++c) {
        const int32_t i = corners[c].vertexIndex;
        if (!FSharedPoints.KnowsCorner(i)) PrefetchSlot(keys[2 * c]);
        if (midpoints && !FSharedPoints.KnowsEdge(i, corners[c + 1 == n ? 0 : c + 1].vertexIndex)) {
            PrefetchSlot(keys[2 * c + 1]);
        }
    }
    PrefetchSlot(keys[2 * n]);
}

// Right before the face is numbered, the cache knows every edge that an
// earlier face has: only the face's first edges need their midpoints, and
// PrepareMidpointsAhead made those already unless the face is its block's
// first (or follows a face with no corners).
void TMeltCore::PrepareMidpoints(FaceRecord* const* faces, int32_t face) {
    if (FMidpointsAheadFace == face) return;
    const int n = (Numbered().PointCount(face) - 1) / 2;
    const CornerRecord* corners = faces[face]->corners;
    for (int c = 0; c < n; ++c) {
        if (FSharedPoints.KnowsEdge(corners[c].vertexIndex, corners[c + 1 == n ? 0 : c + 1].vertexIndex)) continue;
        Numbered().CompleteMidpoint(face, 2 * c + 1, *this);
        PrefetchSlot(Numbered().Keys(face)[2 * c + 1]);
    }
}

// The cache entries of the face's edges, made where missing in the order
// AddQuads meets the edges (which decides which of them find room): edge 0,
// the last edge, then the others. Once they exist, the next face can tell
// the edges that this one numbers from those nobody has numbered yet.
void TMeltCore::FindEdges(const CornerRecord* corners, int n) {
    if (FEdgeNumbers.size() < static_cast<std::size_t>(n)) FEdgeNumbers.resize(n);
    const auto find = [&](int c) {
        FEdgeNumbers[c] = FSharedPoints.Edge(corners[c].vertexIndex, corners[c + 1 == n ? 0 : c + 1].vertexIndex);
    };
    find(0);
    if (n > 1) find(n - 1);
    for (int c = 1; c + 1 < n; ++c) find(c);
}

// The midpoints of the next face, a face ahead, so that their slots arrive
// while this one is numbered: those of its edges that have no cache entry.
// An edge with one is numbered already or by this face; an edge without
// room for one is made here and offered again.
void TMeltCore::PrepareMidpointsAhead(FaceRecord* const* faces, int32_t face) {
    const int n = (Numbered().PointCount(face) - 1) / 2;
    const CornerRecord* corners = faces[face]->corners;
    int made[PreparedFaces::kMostCompleted] = {};
    int madeCount = 0;
    const auto complete = [&] {
        Numbered().CompleteMidpoints(face, made, madeCount, *this);
        for (int i = 0; i < madeCount; ++i) PrefetchSlot(Numbered().Keys(face)[2 * made[i] + 1]);
        madeCount = 0;
    };
    for (int c = 0; c < n; ++c) {
        if (FSharedPoints.HasEdge(corners[c].vertexIndex, corners[c + 1 == n ? 0 : c + 1].vertexIndex)) continue;
        made[madeCount++] = c;
        if (madeCount == PreparedFaces::kMostCompleted) complete();
    }
    complete();
    FMidpointsAheadFace = face;
}

// The quad of corner c runs from the corner over the midpoint of the next
// edge and the centroid to the midpoint of the previous edge, keeping the
// face's winding. The points are offered in the order the quads first meet
// them: corner 0, its next midpoint, the centroid, its previous midpoint,
// then each further corner and its next midpoint. A corner or edge midpoint
// that an earlier face (or this one) numbered is not offered again: the index
// would give it the same number.
void TMeltCore::AddQuads(int32_t face, const CornerRecord* corners, int n, uint16_t material) {
    const PreparedFaces::Key* keys = Numbered().Keys(face);
    const int centroid = 2 * n;
    if (FPointVertex.size() <= static_cast<std::size_t>(centroid)) FPointVertex.resize(centroid + 1);
    int32_t* vertex = FPointVertex.data();
    const auto offerCorner = [&](int c) {
        int32_t& shared = FSharedPoints.Corner(corners[c].vertexIndex);
        if (shared < 0) shared = OfferPoint(face, c, 0, keys[2 * c]);
        vertex[2 * c] = shared;
    };
    // The midpoint of the edge after corner c, first met as corner k of quad q.
    const auto offerMidpoint = [&](int c, int q, int k) {
        const int p = 2 * c + 1;
        int32_t* shared = FEdgeNumbers[c];
        if (shared != nullptr && *shared >= 0) {
            vertex[p] = *shared;
            return;
        }
        vertex[p] = OfferPoint(face, q, k, keys[p]);
        if (shared != nullptr) *shared = vertex[p];
    };
    offerCorner(0);
    offerMidpoint(0, 0, 1);
    vertex[centroid] = OfferPoint(face, 0, 2, keys[centroid]);
    if (n > 1) offerMidpoint(n - 1, 0, 3);
    for (int c = 1; c < n; ++c) {
        offerCorner(c);
        if (c + 1 < n) offerMidpoint(c, c, 1);
    }

    const std::size_t first = FQuads.size();
    FQuads.resize(first + static_cast<std::size_t>(n));
    FQuadMaterials.resize(first + static_cast<std::size_t>(n), material);
    QuadCorners* quad = FQuads.data() + first;
    for (int c = 0; c < n; ++c) {
        quad[c] = {{vertex[2 * c], vertex[2 * c + 1], vertex[centroid], vertex[c == 0 ? centroid - 1 : 2 * c - 1]}};
    }
}

int32_t TMeltCore::OfferPoint(int32_t face, int corner, int quadCorner, const PreparedPoint& point) {
    static const char* const kPointNames[4] = {"the corner", "the midpoint of the next edge", "the centroid",
                                               "the midpoint of the previous edge"};
    try {
        return AddVertex(point);
    } catch (const EOverflow&) {
        ThrowKeyOutOfRange(face, corner, kPointNames[quadCorner], point.probe.x, point.probe.y, point.probe.z);
    }
}

void TMeltCore::EndDivide() {
    if (FCancelRequested) FDivideCancelled = 1;
    FCancelRequested = 0;
    PhaseEnds(MeltPhase::Dividing());
}

void TMeltCore::EmptyDivideLists() noexcept {
    // The blocks first: workers may still prepare one, appending to the index's lists.
    FPreparedBlocks[0].Clear();
    FPreparedBlocks[1].Clear();
    VertexIndex::Clear();
    FQuads.clear();
    FQuadMaterials.clear();
}

void TMeltCore::ReleasePointLists() noexcept {
    VertexIndex::Release();
    FSharedPoints.Release();
    FPreparedBlocks[0].Release();
    FPreparedBlocks[1].Release();
}

void TMeltCore::ReleaseDivideLists() noexcept {
    ReleasePointLists();
    ReleaseQuadCorners();
    decltype(FQuadMaterials)().swap(FQuadMaterials);
}

void TMeltCore::ReleaseQuadCorners() noexcept { decltype(FQuads)().swap(FQuads); }
