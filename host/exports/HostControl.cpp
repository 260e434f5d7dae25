/*
 * Gives host programs C functions that set up, fill and inspect the current host. Calls act on the
 * one CurrentHost(), on the fault injection state or on the allocator's block count, so their
 * effects last from call to call until vornhostReset. A mesh comes in as flat arrays, is checked
 * and regrouped by face in ReadMesh, and goes to the host as MeshData. The two creating functions
 * turn exceptions into a 0 handle, so that none crosses the C boundary there.
 */
#include "host/exports/HostControl.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/exports/FaultInjection.h"
#include "host/scene/Host.h"
#include "host/scene/HostAllocator.h"

using namespace vornhost;

// Type codes pass through to the host unconverted, so the public constants must equal the scene's
// own.
static_assert(vornhostTypePolyhedronVariant == kTypePolyhedronVariant && vornhostTypeCamera == kTypeCamera &&
              vornhostTypeLight == kTypeLight && vornhostTypeGroup == kTypeGroup);

namespace {

// Regroups the flat arrays by face. On false the mesh may be partly filled, so the caller must
// discard it.
bool ReadMesh(const vornhostMesh& in, MeshData& mesh) {
    if (in.vertexCount < 0 || in.uvCount < 0 || in.faceCount < 0 || in.materialCount < 0) return false;
    // A null array is accepted when its count is 0; the assigns below then copy an empty range.
    if ((in.vertexCount > 0 && in.vertices == nullptr) || (in.uvCount > 0 && in.uvs == nullptr) ||
        (in.faceCount > 0 && in.cornerCounts == nullptr) || (in.materialCount > 0 && in.materials == nullptr)) {
        return false;
    }
    if (in.name != nullptr) mesh.name = in.name;
    mesh.positions.assign(in.vertices, in.vertices + in.vertexCount);
    mesh.uvs.assign(in.uvs, in.uvs + in.uvCount);
    // Runs on across faces and is not reset: with counts 3 and 4, the second face reads corners 3
    // to 6.
    size_t corner = 0;
    for (int f = 0; f < in.faceCount; ++f) {
        const int32_t count = in.cornerCounts[f];
        if (count < 0) return false;
        // Tested per face, since a mesh whose faces all have 0 corners needs no corner array.
        if (count > 0 && in.cornerVertices == nullptr) return false;
        MeshFace& face = mesh.faces.emplace_back();
        face.material = in.faceMaterials == nullptr ? 0 : in.faceMaterials[f];
        for (int32_t c = 0; c < count; ++c, ++corner) {
            face.corners.push_back({in.cornerVertices[corner], in.cornerUVs == nullptr ? 0 : in.cornerUVs[corner]});
        }
    }
    for (int m = 0; m < in.materialCount; ++m) {
        const vornhostMaterial& material = in.materials[m];
        // The search stops at the end of the array, so a name that fills all 64 bytes without a
        // terminator is still read within bounds.
        const char* end = std::find(std::begin(material.name), std::end(material.name), '\0');
        mesh.materials.push_back({std::string(material.name, end), material.color});
    }
    return true;
}

}  // namespace

extern "C" {

void TSXAPI_CC vornhostSetVersion(short version, short revision) { CurrentHost().SetVersion(version, revision); }

void TSXAPI_CC vornhostSetMainWindow(tsxWindow window) { CurrentHost().SetMainWindow(window); }

void TSXAPI_CC vornhostReset(void) {
    CurrentHost().Reset();
    // Faults and counted failures are kept apart from the host's scene, so each is stopped by its
    // own call.
    ArmFault(nullptr);
    DisarmFailures();
}

void TSXAPI_CC vornhostFaultIn(const char* functionName) { ArmFault(functionName); }

void TSXAPI_CC vornhostFailAllocation(int nth, int fromThenOn) { FailAllocation(nth, fromThenOn != 0); }

void TSXAPI_CC vornhostFailCall(const char* functionName, int nth, int fromThenOn) {
    FailCall(functionName, nth, fromThenOn != 0);
}

int TSXAPI_CC vornhostInjectedFailures(void) { return InjectedFailures(); }

int TSXAPI_CC vornhostObjectCount(void) { return static_cast<int>(CurrentHost().members().size()); }

tsxHandle TSXAPI_CC vornhostObjectAt(int index) {
    const std::vector<tsxHandle>& members = CurrentHost().members();
    if (index < 0 || static_cast<size_t>(index) >= members.size()) return 0;
    return members[static_cast<size_t>(index)];
}

int TSXAPI_CC vornhostSelect(tsxHandle object) { return CurrentHost().Select(object) ? 1 : 0; }

int TSXAPI_CC vornhostRedrawCount(void) { return CurrentHost().drawCount(); }

void TSXAPI_CC vornhostSetRedrawCallback(vornhostRedrawCallback callback, void* context) {
    // A null callback must become an empty hook; wrapped in the lambda it would be called as a
    // null function. The context is kept as a bare pointer and must stay valid while the callback
    // is set.
    if (callback == nullptr) {
        CurrentHost().SetDrawHook(nullptr);
    } else {
        CurrentHost().SetDrawHook([callback, context] { callback(context); });
    }
}

tsxHandle TSXAPI_CC vornhostCreateObject(int typeCode) {
    try {
        return CurrentHost().CreateObject(typeCode);
    } catch (...) {
        return 0;
    }
}

tsxHandle TSXAPI_CC vornhostCreatePolyhedron(const vornhostMesh* mesh) {
    try {
        MeshData data;
        // ReadMesh does not look at the type code; that goes to CreatePolyhedron as given.
        if (mesh == nullptr || !ReadMesh(*mesh, data)) return 0;
        return CurrentHost().CreatePolyhedron(data, mesh->typeCode);
    } catch (...) {
        return 0;
    }
}

int TSXAPI_CC vornhostMaterialCount(tsxHandle polyh) {
    const Polyhedron* found = CurrentHost().FindPolyhedron(polyh);
    return found == nullptr ? 0 : static_cast<int>(found->materials().size());
}

int TSXAPI_CC vornhostGetMaterial(tsxHandle polyh, int index, vornhostMaterial* material) {
    const Polyhedron* found = CurrentHost().FindPolyhedron(polyh);
    // Everything is tested before the first write, so a 0 result leaves the caller's struct as it
    // was.
    if (found == nullptr || material == nullptr || index < 0 ||
        static_cast<size_t>(index) >= found->materials().size()) {
        return 0;
    }
    const Material& source = found->materials()[static_cast<size_t>(index)];
    const size_t length = std::min(source.name.size(), sizeof material->name - 1);
    std::memcpy(material->name, source.name.data(), length);
    material->name[length] = '\0';
    material->color = source.color;
    return 1;
}

int TSXAPI_CC vornhostLiveBlockCount(void) { return static_cast<int>(LiveBlockCount()); }

}  // extern "C"
