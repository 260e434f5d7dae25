#include "host/scene/AdjacencyCarry.h"

namespace vornhost {

namespace {

// Puts zeros back into the corners before face f's corner c.
void ZeroBefore(FaceRecord* const* faces, int f, int c) {
    ZeroAdjacency(faces, f);
    for (int k = 0; k < c; ++k) faces[f]->corners[k].adjacentFace = 0;
}

}  // namespace

// One sweep that compares and writes at once. Until a mismatch, the values
// before it were all zeros or all equal to the adjacency, so undoing means
// putting the zeros back in the first case and nothing in the second.
CarriedAdjacency CarryAdjacency(const FaceRecord* const* from, int fromCount, FaceRecord* const* to, int toCount) {
    if (fromCount != toCount || from == nullptr || to == nullptr) return CarriedAdjacency::NotCarried;
    bool allZero = true;
    bool allHeld = true;
    auto undo = [&](int f, int c) {
        if (!allHeld) ZeroBefore(to, f, c);
        return CarriedAdjacency::NotCarried;
    };
    for (int f = 0; f < fromCount; ++f) {
        const FaceRecord* source = from[f];
        FaceRecord* target = to[f];
        if ((source == nullptr) != (target == nullptr)) return undo(f, 0);
        if (source == nullptr) continue;
        if (source->cornerCount != target->cornerCount) return undo(f, 0);
        for (int c = 0; c < source->cornerCount; ++c) {
            const CornerRecord& in = source->corners[c];
            CornerRecord& out = target->corners[c];
            if (out.vertexIndex != in.vertexIndex) return undo(f, c);
            const bool zero = allZero && out.adjacentFace == 0;
            const bool held = allHeld && out.adjacentFace == in.adjacentFace;
            if (!zero && !held) return undo(f, c);
            allZero = zero;
            allHeld = held;
            out.adjacentFace = in.adjacentFace;
        }
    }
    return allHeld ? CarriedAdjacency::AlreadyHeld : CarriedAdjacency::OverZeros;
}

void ZeroAdjacency(FaceRecord* const* faces, int faceCount) {
    for (int f = 0; f < faceCount; ++f) {
        FaceRecord* face = faces[f];
        if (face == nullptr) continue;
        for (int c = 0; c < face->cornerCount; ++c) face->corners[c].adjacentFace = 0;
    }
}

}  // namespace vornhost
