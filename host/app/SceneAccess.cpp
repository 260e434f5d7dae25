/*
 * Reads the scene through the exports of the shared library and adds to it, keeping no state
 * between calls. Both reading functions check an object's type code first, so that polyhedron
 * queries are made only on polyhedra. Adding goes the other way: the mesh is flattened, an object
 * is built from it and placed, and only then does it enter the scene.
 */
#include "SceneAccess.h"

#include "FlatMesh.h"
#include "HostControl.h"
#include "HostExports.h"
#include "MeshTransfer.h"

namespace vornhost {

namespace {

const char* KindName(int typeCode) {
    // A type code that maps to no kind counts as a group, so it is listed as "Group".
    switch (KindOfTypeCode(typeCode).value_or(ObjectKind::Group)) {
        case ObjectKind::Polyhedron: return "Polyhedron";
        case ObjectKind::Camera: return "Camera";
        case ObjectKind::Light: return "Light";
        case ObjectKind::Group: return "Group";
    }
    return "Object";
}

// An unmapped code gives an empty optional, which equals no kind, so the answer is false.
bool IsPolyhedron(tsxHandle object) { return KindOfTypeCode(tsxSobjGetType(object)) == ObjectKind::Polyhedron; }

}  // namespace

std::vector<SceneEntry> ListScene() {
    std::vector<SceneEntry> entries;
    const tsxHandle selection = tsxGetCurrentSelection();
    const int count = vornhostObjectCount();
    for (int i = 0; i < count; ++i) {
        SceneEntry& entry = entries.emplace_back();
        entry.handle = vornhostObjectAt(i);
        entry.kind = KindName(tsxSobjGetType(entry.handle));
        const char* name = tsxGNodeGetName(entry.handle);
        entry.name = name == nullptr ? "" : name;
        entry.selected = entry.handle == selection;
        // Other kinds keep the zero counts that SceneEntry starts with.
        if (!IsPolyhedron(entry.handle)) continue;
        entry.vertices = tsxPolyhGetNbrVxs(entry.handle);
        entry.faces = tsxPolyhGetNbrFaces(entry.handle);
        entry.uvs = tsxPolyhGetNbrUV(entry.handle);
        entry.materials = vornhostMaterialCount(entry.handle);
    }
    return entries;
}

bool ReadSceneMesh(tsxHandle object, MeshData& mesh) {
    if (!IsPolyhedron(object)) return false;
    ReadMeshArrays(tsxPolyhGetNbrVxs(object), tsxPolyhGetVxArray(object), tsxPolyhGetNbrUV(object),
                   tsxPolyhGetUVArray(object), tsxPolyhGetNbrFaces(object), tsxPolyhGetFaceptrArray(object), mesh);
    // The caller may pass a mesh filled by an earlier read, to which push_back would add. The loop
    // needs no count: it ends at the first index that returns 0.
    mesh.materials.clear();
    vornhostMaterial material;
    for (int m = 0; vornhostGetMaterial(object, m, &material) != 0; ++m) {
        mesh.materials.push_back({material.name, material.color});
    }
    tsxPolyhGetVxTxmx(object, &mesh.transform);
    tsxGNodeGetAxesPosition(object, &mesh.axes);
    const char* name = tsxGNodeGetName(object);
    mesh.name = name == nullptr ? "" : name;
    return true;
}

tsxHandle AddSceneMesh(const MeshData& mesh) {
    const FlatMesh flat(mesh);
    const tsxHandle object = vornhostCreatePolyhedron(flat.View());
    if (object == 0) return 0;
    // Transform and axes are set before the object is added, so it enters the scene already in
    // place.
    VertexTransform transform = mesh.transform;
    tsxPolyhSetVxTxmx(object, &transform);
    AxesPosition axes = mesh.axes;
    tsxMNodeSetAxesPosition(object, &axes);
    tsxSceneAddObject(object, 1);
    return object;
}

}  // namespace vornhost
