// Polyhedron geometry: live arrays out, handed-over arrays in, face adjacency.
// Handles that name no polyhedron read as empty and ignore what is set.
#include "host/exports/OfferedApi.h"
#include "host/scene/Host.h"

using namespace vornhost;

namespace {

// Looks the handle up afresh on each call, so no pointer is kept here past the object's deletion.
// Null means that the handle names no polyhedron, and callers test for it before use.
Polyhedron* Find(tsxHandle polyh) { return CurrentHost().FindPolyhedron(polyh); }

}  // namespace

// The new polyhedron is outside the scene until tsxSceneAddObject puts it there. On failure both
// the result and the returned handle are 0.
int OfferedApi::tsxPolyhCreate(tsxHandle* polyh) {
    const tsxHandle made = CurrentHost().CreateObject(tsxTypePolyhedron);
    if (polyh != nullptr) *polyh = made;
    return made != 0 ? 1 : 0;
}

void OfferedApi::tsxPolyhClear(tsxHandle polyh) {
    if (Polyhedron* found = Find(polyh)) found->Clear();
}

// Nothing to refresh: what this host derives (the face adjacency it already
// knows) it trusts only for records it never handed out, which nobody else
// could have changed.
void OfferedApi::tsxPolyhMarkGeomChange(tsxHandle) {}
void OfferedApi::tsxPolyhMarkTopologyChange(tsxHandle) {}
void OfferedApi::tsxPolyhMarkMaterialChange(tsxHandle) {}

int OfferedApi::tsxPolyhGetNbrVxs(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    // 0 can mean an empty polyhedron as well as an unknown handle; tsxSobjGetType tells them
    // apart.
    return found == nullptr ? 0 : found->vertexCount();
}

Vec3f* OfferedApi::tsxPolyhGetVxArray(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    return found == nullptr ? nullptr : found->vertices();
}

// An unknown handle leaves the caller's transform unchanged, with no result to show it.
void OfferedApi::tsxPolyhGetVxTxmx(tsxHandle polyh, VertexTransform* transform) {
    const Polyhedron* found = Find(polyh);
    if (found != nullptr && transform != nullptr) *transform = found->transform;
}

int OfferedApi::tsxPolyhSetVxs(tsxHandle polyh, int count, Vec3f* vertices) {
    Polyhedron* found = Find(polyh);
    // Nothing has been taken at this point, so on 0 the array is still the caller's. The same
    // holds for faces and texture coordinates below.
    if (found == nullptr) return 0;
    found->TakeVertices(count, vertices);
    return 1;
}

void OfferedApi::tsxPolyhSetVxTxmx(tsxHandle polyh, VertexTransform* transform) {
    Polyhedron* found = Find(polyh);
    // Copied by value, unlike the arrays that are handed over, so the caller keeps its own struct.
    if (found != nullptr && transform != nullptr) found->transform = *transform;
}

int OfferedApi::tsxPolyhGetNbrFaces(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    return found == nullptr ? 0 : found->faceCount();
}

FaceRecord** OfferedApi::tsxPolyhGetFaceptrArray(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    // The array holds pointers to face records, so a change made through it reaches the record
    // itself.
    return found == nullptr ? nullptr : found->faces();
}

int OfferedApi::tsxPolyhSetFaces(tsxHandle polyh, int count, FaceRecord** faces) {
    Polyhedron* found = Find(polyh);
    if (found == nullptr) return 0;
    found->TakeFaces(count, faces);
    return 1;
}

// The work runs on the current host's workers, and 1 means only that a polyhedron was found for
// it.
int OfferedApi::tsxPolyhComputeFaceAdjacency(tsxHandle polyh) {
    Polyhedron* found = Find(polyh);
    if (found == nullptr) return 0;
    found->ComputeFaceAdjacency(CurrentHost().workers());
    return 1;
}

int OfferedApi::tsxPolyhGetNbrUV(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    return found == nullptr ? 0 : found->uvCount();
}

UV2f* OfferedApi::tsxPolyhGetUVArray(tsxHandle polyh) {
    const Polyhedron* found = Find(polyh);
    return found == nullptr ? nullptr : found->uvs();
}

int OfferedApi::tsxPolyhSetUVArray(tsxHandle polyh, int count, UV2f* uvs) {
    Polyhedron* found = Find(polyh);
    if (found == nullptr) return 0;
    found->TakeUVs(count, uvs);
    return 1;
}
