#include <algorithm>

#include "bridge/FPU.h"
#include "bridge/tsxTypes.h"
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
    Reserve(4 * sourceVertices, 16 * sourceFaces);
    FQuads.clear();
    FQuads.reserve(4 * sourceFaces);
    FSharedPoints.Reset(arrays.vertexCount);

    for (int32_t f = 0; f < faceCount; ++f) {
        Progress(f, faceCount);
        PumpMessages();
        if (FCancelRequested) break;

        const FaceRecord* face = faces != nullptr ? faces[f] : nullptr;
        if (face == nullptr) ThrowMissingFace(f);
        const int n = face->cornerCount;
        if (n <= 0) continue;
        if (face->corners == nullptr) ThrowMissingCorners(f, n);
        FFacePoints.Compute(face->corners, n, f, arrays);
        AddQuads(f, face->corners, n, face->materialIndex);
    }
    return faceCount;
}

// The quad of corner c runs from the corner over the midpoint of the next
// edge and the centroid to the midpoint of the previous edge, keeping the
// face's winding. A point met before, in this face or as a corner or edge
// midpoint of an earlier one, is not offered again: the index would give it
// the same number. The points still unknown are prepared first, all of them,
// so that their lookups in the index overlap.
void TMeltCore::AddQuads(int32_t face, const CornerRecord* corners, int n, uint16_t material) {
    const int count = FFacePoints.Count();
    const int centroid = 2 * n;
    FPointVertex.assign(count, -1);
    FPointShared.resize(count);
    FPreparedPoints.resize(count);
    for (int p = 0; p < count; ++p) {
        const int at = p / 2;
        int32_t* shared =
            p == centroid ? nullptr
            : p % 2 == 0  ? &FSharedPoints.Corner(corners[at].vertexIndex)
                          : FSharedPoints.Edge(corners[at].vertexIndex, corners[at + 1 == n ? 0 : at + 1].vertexIndex);
        FPointShared[p] = shared;
        if (shared == nullptr || *shared < 0) {
            if (p % 2 != 0) FFacePoints.ComputeMidpointPosition(p);
            const FacePoint& point = FFacePoints[p];
            FPreparedPoints[p] = Prepare(point.x, point.y, point.z);
        }
    }

    for (int c = 0; c < n; ++c) {
        const int positions[4] = {2 * c, 2 * c + 1, centroid, c == 0 ? 2 * n - 1 : 2 * c - 1};
        QuadCorners quad;
        quad.material = material;
        for (int k = 0; k < 4; ++k) {
            const int p = positions[k];
            if (FPointVertex[p] < 0) {
                // A cache entry unset now was unset when the points were
                // prepared, so the point has been prepared.
                int32_t* shared = FPointShared[p];
                if (shared != nullptr && *shared >= 0) {
                    FPointVertex[p] = *shared;
                } else {
                    FPointVertex[p] = OfferPoint(face, c, k, FPreparedPoints[p]);
                    if (shared != nullptr) *shared = FPointVertex[p];
                }
            }
            quad.vertex[k] = FPointVertex[p];
            AddUV(FFacePoints[p].u, FFacePoints[p].v);
        }
        FQuads.push_back(quad);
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
    VertexIndex::Clear();
    FQuads.clear();
}

void TMeltCore::ReleaseDivideLists() noexcept {
    VertexIndex::Release();
    std::vector<QuadCorners>().swap(FQuads);
    FSharedPoints.Release();
}
