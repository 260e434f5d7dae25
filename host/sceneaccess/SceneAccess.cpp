/*
 * Lists, reads and adds scene objects through the export table, keeping no copy of the scene
 * between calls. List and Read check an object's type code first and make the polyhedron calls
 * only when it names a polyhedron. Add creates the object from the mesh, then sets its transform
 * and axes, and only then puts it into the scene.
 */
#include "host/sceneaccess/SceneAccess.h"

#include "host/exports/FlatMesh.h"
#include "host/scene/MeshTransfer.h"

namespace vornhost {

bool SceneAccess::IsPolyhedron(tsxHandle object) const {
    return KindOfTypeCode(exports_.tsxSobjGetType(object)) == ObjectKind::Polyhedron;
}

std::vector<SceneEntry> SceneAccess::List() const {
    std::vector<SceneEntry> entries;
    const tsxHandle selection = Selection();
    const int count = exports_.vornhostObjectCount();
    for (int i = 0; i < count; ++i) {
        SceneEntry& entry = entries.emplace_back();
        entry.handle = exports_.vornhostObjectAt(i);
        entry.typeCode = exports_.tsxSobjGetType(entry.handle);
        entry.kind = KindOfTypeCode(entry.typeCode);
        const char* name = exports_.tsxGNodeGetName(entry.handle);
        entry.name = name == nullptr ? "" : name;
        entry.selected = entry.handle == selection;
        // Other kinds keep the zero counts that a new SceneEntry starts with.
        if (entry.kind != ObjectKind::Polyhedron) continue;
        entry.vertices = exports_.tsxPolyhGetNbrVxs(entry.handle);
        entry.faces = exports_.tsxPolyhGetNbrFaces(entry.handle);
        entry.uvs = exports_.tsxPolyhGetNbrUV(entry.handle);
        entry.materials = exports_.vornhostMaterialCount(entry.handle);
    }
    return entries;
}

bool SceneAccess::Read(tsxHandle object, MeshData& mesh) const {
    if (!IsPolyhedron(object)) return false;
    ReadMeshArrays(exports_.tsxPolyhGetNbrVxs(object), exports_.tsxPolyhGetVxArray(object),
                   exports_.tsxPolyhGetNbrUV(object), exports_.tsxPolyhGetUVArray(object),
                   exports_.tsxPolyhGetNbrFaces(object), exports_.tsxPolyhGetFaceptrArray(object), mesh);
    // The materials are appended below, so a mesh that the caller reuses must lose its old ones
    // first.
    mesh.materials.clear();
    vornhostMaterial material;
    // The first index that the host answers with 0 ends the list: with two materials, it is asked
    // for 0, 1 and 2.
    for (int m = 0; exports_.vornhostGetMaterial(object, m, &material) != 0; ++m) {
        mesh.materials.push_back({material.name, material.color});
    }
    exports_.tsxPolyhGetVxTxmx(object, &mesh.transform);
    exports_.tsxGNodeGetAxesPosition(object, &mesh.axes);
    const char* name = exports_.tsxGNodeGetName(object);
    mesh.name = name == nullptr ? "" : name;
    return true;
}

tsxHandle SceneAccess::Add(const MeshData& mesh) const {
    const FlatMesh flat(mesh);
    const tsxHandle object = exports_.vornhostCreatePolyhedron(flat.View());
    if (object == 0) return 0;
    // The host gets the address of a local copy, so the caller's const mesh is never exposed to
    // it.
    VertexTransform transform = mesh.transform;
    exports_.tsxPolyhSetVxTxmx(object, &transform);
    AxesPosition axes = mesh.axes;
    exports_.tsxMNodeSetAxesPosition(object, &axes);
    exports_.tsxSceneAddObject(object, 1);
    return object;
}

}  // namespace vornhost
