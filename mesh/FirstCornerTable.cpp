/*
 * Sweeps faces and corners in ascending order, so that the first corner to reach a vertex claims
 * its entry.
 */
#include "mesh/FirstCornerTable.h"

#include "mesh/BrokenFace.h"

void FirstCornerTable::Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount) {
    first_.assign(vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0, FaceCorner{-1, -1});
    for (int32_t f = 0; f < faceCount; ++f) {
        const FaceRecord* face = faces != nullptr ? faces[f] : nullptr;
        if (face == nullptr) ThrowIfBrokenFace(faces, f, vertexCount);
        const int n = face->cornerCount;
        // Comes before the look at the corner array, so a face without corners may lack one.
        if (n <= 0) continue;
        const CornerRecord* corners = face->corners;
        if (corners == nullptr) ThrowIfBrokenFace(faces, f, vertexCount);
        for (int c = 0; c < n; ++c) {
            const int32_t v = corners[c].vertexIndex;
            if (v < 0 || v >= vertexCount) ThrowIfBrokenFace(faces, f, vertexCount);
            // A face of -1 marks an unclaimed entry: a vertex in faces 2 and 5 keeps face 2.
            if (first_[v].face < 0) first_[v] = {f, c};
        }
    }
}
