// The subdivision's result handed to the host, in the host's call order.
#include "bridge/tsxTypes.h"
#include "mesh/FillVertex.h"
#include "mesh/MeltCore.h"
#include "mesh/MeshErrors.h"

void TMeltCore::BuildDivided(tsxHandle source) {
    using namespace tsx;
    // The vertex list is kept in number order throughout, so sorting it by
    // CompareVertexIndex would change nothing.
    const auto vertexCount = static_cast<int32_t>(VertexCount());
    const auto uvCount = static_cast<int32_t>(UVCount());
    const auto quadCount = static_cast<int32_t>(FQuadMaterials.size());
    // Filling the result gives the index back.
    const WeldStatistics welds = Welds();

    tsxHandle result = 0;
    tsxPolyhCreate(&result);
    if (result == 0) ThrowOutOfMemory("the subdivision's polyhedron");
    try {
        FillDivided(source, result, vertexCount, uvCount, quadCount);
    } catch (...) {
        // Not in the scene yet: it goes, and with it all it was handed.
        tsxSobjDelete(result);
        throw;
    }
    tsxSceneAddObject(result, 1);

    RegisterAddedObject(result);
    FLastResult = result;
    FLastDivide.quads = quadCount;
    FLastDivide.vertices = vertexCount;
    FLastDivide.uvs = uvCount;
    FLastDivide.mergedPoints = 4 * int64_t{quadCount} - vertexCount;
    FLastDivide.welds = welds;
}

// Everything of the result but its place in the scene. An error leaves
// every block the host handed out either freed or handed over to result.
void TMeltCore::FillDivided(tsxHandle source, tsxHandle result, int32_t vertexCount, int32_t uvCount,
                            int32_t quadCount) {
    using namespace tsx;
    tsxPolyhClear(result);

    // One record more than handed over; it stays zero.
    auto* vertices = static_cast<Vec3f*>(tsxCalloc(vertexCount + 1, sizeof(Vec3f)));
    if (vertices == nullptr) ThrowOutOfMemory("the subdivision's vertex array");
    // A host may answer a request for no bytes with null.
    auto* uvs = static_cast<UV2f*>(tsxCalloc(uvCount, sizeof(UV2f)));
    if (uvs == nullptr && uvCount > 0) {
        tsxFree(vertices);
        ThrowOutOfMemory("the subdivision's texture-coordinate array");
    }
    CopyDividedArrays(vertices, vertexCount, uvs, uvCount);
    // The result holds its points: the index and the caches beside it go back
    // before its faces and their adjacency need the room.
    ReleasePointLists();
    tsxPolyhSetVxs(result, vertexCount, vertices);
    tsxPolyhSetUVArray(result, uvCount, uvs);

    auto** faces = static_cast<FaceRecord**>(tsxCalloc(quadCount, sizeof(FaceRecord*)));
    if (faces == nullptr && quadCount > 0) ThrowOutOfMemory("the subdivision's face list");
    // The faces made so far go to the polyhedron, which the caller then
    // deletes with them.
    const auto fail = [&](int32_t made, const char* what) {
        tsxPolyhSetFaces(result, made, faces);
        ThrowOutOfMemory(what);
    };
    for (int32_t q = 0; q < quadCount; ++q) {
        // Room for five corners; the fifth stays zero.
        auto* corners = static_cast<CornerRecord*>(tsxCalloc(5, sizeof(CornerRecord)));
        if (corners == nullptr) fail(q, "the subdivision's corners");
        FaceRecord* face = tsxFaceAlloc();
        if (face == nullptr) {
            tsxFree(corners);
            fail(q, "the subdivision's faces");
        }
        face->corners = corners;
        face->cornerCount = 4;
        for (int k = 0; k < 4; ++k) {
            corners[k].vertexIndex = FQuads[q].vertex[k];
            corners[k].uvIndex = 4 * q + k;
        }
        face->auxBytes[0] = 0;
        face->auxBytes[1] = 1;
        face->auxBytes[2] = 2;
        faces[q] = face;
    }
    ReleaseQuadCorners();
    tsxPolyhSetFaces(result, quadCount, faces);
    tsxPolyhComputeFaceAdjacency(result);
    tsxPolyhMarkTopologyChange(result);
    tsxPolyhMarkGeomChange(result);
    tsxPolyhInitializeMaterials(result);

    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    if (material == 0) ThrowOutOfMemory("the material of the subdivision's faces");
    for (int32_t q = 0; q < quadCount; ++q) {
        tsxPolyhGetMaterial(source, FQuadMaterials[q], material);
        tsxPolyhPaintFace(result, q, material, 1);
    }
    tsxPolyhMarkMaterialChange(result);

    tsxPolyhSetVxTxmx(result, &FWorkingBlock.transform);
    tsxGNodeGetAxesPosition(source, &FWorkingBlock.axes);
    tsxMNodeSetAxesPosition(result, &FWorkingBlock.axes);
}

// Fresh memory, mostly: spread over the pool, its page faults and writes run
// side by side. Every record is written from its own entry alone.
void TMeltCore::CopyDividedArrays(Vec3f* vertices, int32_t vertexCount, UV2f* uvs, int32_t uvCount) const {
    constexpr int64_t kRecordsPerChunk = 1 << 16;
    const auto copy = [&](int64_t begin, int64_t end) {
        for (auto i = static_cast<int32_t>(begin); i < end; ++i) {
            if (i < vertexCount) FillVertex(vertices[i], FVertexList[i].x, FVertexList[i].y, FVertexList[i].z);
            uvs[i] = {FUVList[i].u, FUVList[i].v};
        }
    };
    if (FWorkers == nullptr) {
        copy(0, uvCount);
        return;
    }
    const int64_t chunks = ChunkCountFor(*FWorkers, uvCount, kRecordsPerChunk);
    FWorkers->ForEachChunk(chunks, [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(uvCount, chunks, chunk);
        copy(range.begin, range.end);
    });
}
