#include "SceneAccess.h"

#include <algorithm>
#include <cstring>

#include "HostControl.h"
#include "HostExports.h"
#include "MeshTransfer.h"

namespace vornhost {

namespace {

const char* KindName(int typeCode) {
    switch (KindOfTypeCode(typeCode).value_or(ObjectKind::Group)) {
        case ObjectKind::Polyhedron: return "Polyhedron";
        case ObjectKind::Camera: return "Camera";
        case ObjectKind::Light: return "Light";
        case ObjectKind::Group: return "Group";
    }
    return "Object";
}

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
    std::vector<int32_t> cornerCounts, cornerVertices, cornerUVs;
    std::vector<uint16_t> faceMaterials;
    for (const MeshFace& face : mesh.faces) {
        cornerCounts.push_back(static_cast<int32_t>(face.corners.size()));
        faceMaterials.push_back(face.material);
        for (const MeshCorner& corner : face.corners) {
            cornerVertices.push_back(corner.vertex);
            cornerUVs.push_back(corner.uv);
        }
    }
    std::vector<vornhostMaterial> materials(mesh.materials.size());
    for (size_t m = 0; m < materials.size(); ++m) {
        const std::string& name = mesh.materials[m].name;
        const size_t length = std::min(name.size(), sizeof materials[m].name - 1);
        std::memcpy(materials[m].name, name.data(), length);
        materials[m].name[length] = '\0';
        materials[m].color = mesh.materials[m].color;
    }
    const vornhostMesh flat{vornhostTypePolyhedron,
                            mesh.name.c_str(),
                            static_cast<int>(mesh.positions.size()),
                            mesh.positions.data(),
                            static_cast<int>(mesh.uvs.size()),
                            mesh.uvs.data(),
                            static_cast<int>(mesh.faces.size()),
                            cornerCounts.data(),
                            cornerVertices.data(),
                            cornerUVs.data(),
                            faceMaterials.data(),
                            static_cast<int>(materials.size()),
                            materials.data()};
    const tsxHandle object = vornhostCreatePolyhedron(&flat);
    if (object == 0) return 0;
    VertexTransform transform = mesh.transform;
    tsxPolyhSetVxTxmx(object, &transform);
    AxesPosition axes = mesh.axes;
    tsxMNodeSetAxesPosition(object, &axes);
    tsxSceneAddObject(object, 1);
    return object;
}

}  // namespace vornhost
