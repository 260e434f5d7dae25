#include "bridge/tsxTypes.h"
#include "mesh/MeltCore.h"

void TMeltCore::AskRingFaces() {
    FRingFaceCount = tsx::tsxPolyhGetNbrFaces(FSource);
    FRingFaces = tsx::tsxPolyhGetFaceptrArray(FSource);
}

// The faces are asked for once, and one sweep finds every vertex's start:
// the rings then cost no host call and no scan of the faces.
void TMeltCore::ReadRingFaces(int32_t vertexCount) {
    AskRingFaces();
    FFirstCorners.Build(FRingFaces, FRingFaceCount, vertexCount);
}

void TMeltCore::GetRing(int32_t v) {
    const FaceCorner start = FFirstCorners.Find(v);
    FRing.clear();
    if (start.face >= 0) {
        FRingWalk.Gather(RecordFaces(FRingFaces, FRingFaceCount), v, start.face, start.corner, FRing);
    }
    FRingCount = static_cast<int32_t>(FRing.size());
    if (FRingCount > FLargestRing) FLargestRing = FRingCount;
}
