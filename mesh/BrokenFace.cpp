/*
 * Tests a face in the order its pointers are followed, so that each check guards the next read.
 */
#include "mesh/BrokenFace.h"

#include "mesh/MeshErrors.h"

void ThrowIfBrokenFace(FaceRecord* const* faces, int32_t f, int32_t vertexCount) {
    const FaceRecord* face = faces != nullptr ? faces[f] : nullptr;
    if (face == nullptr) ThrowMissingFace(f);
    const int n = face->cornerCount;
    // A negative count passes like zero, even with no corner array.
    if (n <= 0) return;
    if (face->corners == nullptr) ThrowMissingCorners(f, n);
    for (int c = 0; c < n; ++c) {
        const int32_t v = face->corners[c].vertexIndex;
        if (v < 0 || v >= vertexCount) ThrowVertexOutOfRange(f, c, v, vertexCount);
    }
}
