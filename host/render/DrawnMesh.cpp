/*
 * Flattens faces into one corner array with a table of start offsets, one entry longer than the
 * face list, so face f runs from faceStarts[f] up to faceStarts[f + 1]. Faces of 3, 0 and 4
 * corners give starts 0, 3, 3, 7. Both readers overwrite the earlier faces and build this same
 * layout.
 */
#include "host/render/DrawnMesh.h"

namespace vornrender {

void ReadDrawnArrays(int vertexCount, const Vec3f* vertices, int faceCount, const FaceRecord* const* faces,
                     DrawnMesh& mesh) {
    mesh.positions.assign(vertices, vertices + (vertices == nullptr || vertexCount < 0 ? 0 : vertexCount));
    const size_t count = faces == nullptr || faceCount < 0 ? 0 : static_cast<size_t>(faceCount);
    mesh.faceStarts.resize(count + 1);
    mesh.faceMaterials.resize(count);
    // Counted first so that the array is sized once; corner counts of zero or less add nothing
    // here or in the filling loop, so the two passes agree.
    size_t corners = 0;
    for (size_t f = 0; f < count; ++f) {
        const FaceRecord* record = faces[f];
        if (record != nullptr && record->cornerCount > 0) corners += static_cast<size_t>(record->cornerCount);
    }
    mesh.cornerVertices.resize(corners);
    int32_t* to = mesh.cornerVertices.data();
    uint32_t start = 0;
    for (size_t f = 0; f < count; ++f) {
        mesh.faceStarts[f] = start;
        const FaceRecord* record = faces[f];
        // A null face keeps its entry, with material 0, so face numbers still match the caller's
        // array.
        mesh.faceMaterials[f] = record == nullptr ? 0 : record->materialIndex;
        if (record == nullptr) continue;
        for (int c = 0; c < record->cornerCount; ++c) to[start++] = record->corners[c].vertexIndex;
    }
    mesh.faceStarts[count] = start;
}

void ReadDrawnMesh(const vornhost::MeshData& source, DrawnMesh& mesh) {
    mesh.positions = source.positions;
    mesh.faceStarts.clear();
    mesh.faceMaterials.clear();
    mesh.cornerVertices.clear();
    for (const vornhost::MeshFace& face : source.faces) {
        mesh.faceStarts.push_back(static_cast<uint32_t>(mesh.cornerVertices.size()));
        mesh.faceMaterials.push_back(face.material);
        for (const vornhost::MeshCorner& corner : face.corners) mesh.cornerVertices.push_back(corner.vertex);
    }
    mesh.faceStarts.push_back(static_cast<uint32_t>(mesh.cornerVertices.size()));
    mesh.materialNames.clear();
    for (const vornhost::Material& material : source.materials) mesh.materialNames.push_back(material.name);
    mesh.transform = source.transform;
}

}  // namespace vornrender
