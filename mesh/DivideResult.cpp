// The subdivision's result handed to the host, in the host's call order.
#include "bridge/tsxTypes.h"
#include "mesh/FillVertex.h"
#include "mesh/MeltCore.h"

void TMeltCore::BuildDivided(tsxHandle source) {
    using namespace tsx;
    // The vertex list is kept in number order throughout, so sorting it by
    // CompareVertexIndex would change nothing.
    const auto vertexCount = static_cast<int32_t>(VertexCount());
    const auto uvCount = static_cast<int32_t>(UVCount());
    const auto quadCount = static_cast<int32_t>(FQuads.size());

    tsxHandle result = 0;
    tsxPolyhCreate(&result);
    tsxPolyhClear(result);

    // One record more than handed over; it stays zero.
    auto* vertices = static_cast<Vec3f*>(tsxCalloc(vertexCount + 1, sizeof(Vec3f)));
    auto* uvs = static_cast<UV2f*>(tsxCalloc(uvCount, sizeof(UV2f)));
    for (int32_t i = 0; i < uvCount; ++i) {
        if (i < vertexCount) FillVertex(vertices[i], FVertexList[i].x, FVertexList[i].y, FVertexList[i].z);
        uvs[i] = {FUVList[i].u, FUVList[i].v};
    }
    tsxPolyhSetVxs(result, vertexCount, vertices);
    tsxPolyhSetUVArray(result, uvCount, uvs);

    auto** faces = static_cast<FaceRecord**>(tsxCalloc(quadCount, sizeof(FaceRecord*)));
    for (int32_t q = 0; q < quadCount; ++q) {
        // Room for five corners; the fifth stays zero.
        auto* corners = static_cast<CornerRecord*>(tsxCalloc(5, sizeof(CornerRecord)));
        FaceRecord* face = tsxFaceAlloc();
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
    tsxPolyhSetFaces(result, quadCount, faces);
    tsxPolyhComputeFaceAdjacency(result);
    tsxPolyhMarkTopologyChange(result);
    tsxPolyhMarkGeomChange(result);
    tsxPolyhInitializeMaterials(result);

    tsxHandle material = 0;
    tsxMaterialCreate(&material);
    for (int32_t q = 0; q < quadCount; ++q) {
        tsxPolyhGetMaterial(source, FQuads[q].material, material);
        tsxPolyhPaintFace(result, q, material, 1);
    }
    tsxPolyhMarkMaterialChange(result);

    tsxPolyhSetVxTxmx(result, &FWorkingBlock.transform);
    tsxGNodeGetAxesPosition(source, &FWorkingBlock.axes);
    tsxMNodeSetAxesPosition(result, &FWorkingBlock.axes);
    tsxSceneAddObject(result, 1);

    RegisterAddedObject(result);
    FLastResult = result;
    FLastDivide.quads = quadCount;
    FLastDivide.vertices = vertexCount;
    FLastDivide.uvs = uvCount;
    FLastDivide.mergedPoints = 4 * int64_t{quadCount} - vertexCount;
    FLastDivide.welds = Welds();
}
