#include "MeltCore.h"
#include "tsxTypes.h"

void TMeltCore::GetRing(int32_t v) {
    FRing.clear();
    const int32_t faceCount = tsx::tsxPolyhGetNbrFaces(FSource);
    FaceRecord** faces = tsx::tsxPolyhGetFaceptrArray(FSource);
    for (int32_t f = 0; faces != nullptr && f < faceCount; ++f) {
        const int corner = FirstCornerOf(faces[f], v);
        if (corner >= 0) {
            FRingWalk.Gather(faces, faceCount, v, f, corner, FRing);
            break;
        }
    }
    FRingCount = static_cast<int32_t>(FRing.size());
}

// The pass asked for the faces once and knows every vertex's start.
void TMeltCore::GatherRing(int32_t v) {
    const FaceCorner start = FFirstCorners.Find(v);
    if (start.face < 0) {
        FRing.clear();
    } else {
        FRingWalk.Gather(FPassFaces, FPassFaceCount, v, start.face, start.corner, FRing);
    }
    FRingCount = static_cast<int32_t>(FRing.size());
    if (FRingCount > FLargestRing) FLargestRing = FRingCount;
}
