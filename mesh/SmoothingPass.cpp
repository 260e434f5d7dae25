#include "bridge/tsxTypes.h"
#include "mesh/MeltCore.h"
#include "mesh/MeshErrors.h"
#include "mesh/SmoothingWeight.h"

bool TMeltCore::SmoothingPass() {
    using namespace tsx;
    FSource = tsxGetCurrentSelection();
    if (!CheckPolyhedron(FSource)) return false;
    // A host that cannot copy leaves the handle as it was.
    FTarget = 0;
    tsxGNodeCopy(FSource, &FTarget);
    if (FTarget == 0) ThrowOutOfMemory("the copy of the mesh for a smoothing pass");
    tsxPolyhComputeFaceAdjacency(FSource);
    const Vec3f* src = tsxPolyhGetVxArray(FSource);
    Vec3f* dst = tsxPolyhGetVxArray(FTarget);
    const int32_t count = tsxPolyhGetNbrVxs(FSource);
    try {
        // Like the vertex arrays, the input's faces are asked for once per
        // pass; one look serves every ring.
        ReadRingFaces(count);
        const bool holdBorders = KeepBordersWanted();
        if (holdBorders) FBorders.Build(FRingFaces, FRingFaceCount, count);
        SmoothVertices(src, dst, count, SmoothingWeight(TensionPercent()), holdBorders);
    } catch (...) {
        // The copy never entered the scene.
        tsxSobjDelete(FTarget);
        FTarget = 0;
        throw;
    }

    tsxPolyhMarkTopologyChange(FTarget);
    tsxSceneAddObject(FTarget, 1);
    RegisterAddedObject(FTarget);
    FLastResult = FTarget;
    // An object of the user's own, selected again in the host, stays.
    if (FAddedObjects.erase(FSource) != 0) tsxSobjDelete(FSource);
    return true;
}

// Every vertex moves to (w p(i) + the sum of its neighbours' p) / (w + m),
// reading only the input's positions; a cancel leaves vertex i and those
// after it as the copy has them.
//
// A sum or quotient of two floats formed in extended precision and rounded
// to a float is the correctly rounded float result: 64 bits are more than
// the 2 * 24 + 2 that make the double rounding harmless. Plain float
// arithmetic gives that same result, so the ring loop uses it. Only the
// weight's products are formed in extended precision: w has 40 significant
// bits, so w times a float is exact only there.
void TMeltCore::SmoothVertices(const Vec3f* src, Vec3f* dst, int32_t count, long double weight, bool holdBorders) {
    for (int32_t i = 0; i < count; ++i) {
        Progress(i, count);
        if (holdBorders && FBorders.Contains(i)) continue;

        float d = static_cast<float>(weight);
        float sx = static_cast<float>(weight * src[i].x);
        float sy = static_cast<float>(weight * src[i].y);
        float sz = static_cast<float>(weight * src[i].z);
        GetRing(i);
        for (int32_t k = 0; k < FRingCount; ++k) {
            PumpMessages();
            if (FCancelRequested) return;
            const int32_t r = FRing[k];
            if (r == i) continue;
            d += 1.0f;
            sx += src[r].x;
            sy += src[r].y;
            sz += src[r].z;
        }
        // No weight and no neighbour: nothing to move towards.
        if (d == 0) continue;
        dst[i].x = sx / d;
        dst[i].y = sy / d;
        dst[i].z = sz / d;
    }
}
