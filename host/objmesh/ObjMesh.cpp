#include "host/objmesh/ObjMesh.h"

namespace vornhost {

MeshData MeshFromObj(const ObjDocument& document) {
    MeshData mesh;
    mesh.positions.reserve(document.positions.size());
    for (const ObjPosition& p : document.positions) mesh.positions.push_back({p.x, p.y, p.z});
    mesh.uvs.reserve(document.uvs.size());
    for (const ObjTextureCoordinate& t : document.uvs) mesh.uvs.push_back({t.u, t.v});
    mesh.faces.reserve(document.faces.size());
    for (const ObjFace& source : document.faces) {
        MeshFace& face = mesh.faces.emplace_back();
        face.material = source.material;
        face.corners.reserve(source.corners.size());
        for (const ObjCorner& corner : source.corners) face.corners.push_back({corner.vertex, corner.uv});
    }
    for (const std::string& name : document.materials) {
        Material& material = mesh.materials.emplace_back();
        material.name = name;
    }
    return mesh;
}

ObjDocument ObjFromMesh(const MeshData& mesh, std::vector<std::string> materialLibraries) {
    ObjDocument document;
    document.materialLibraries = std::move(materialLibraries);
    document.positions.reserve(mesh.positions.size());
    for (const Vec3f& p : mesh.positions) document.positions.push_back({p.x, p.y, p.z});
    document.uvs.reserve(mesh.uvs.size());
    for (const UV2f& t : mesh.uvs) document.uvs.push_back({t.u, t.v});
    document.faces.reserve(mesh.faces.size());
    for (const MeshFace& source : mesh.faces) {
        ObjFace& face = document.faces.emplace_back();
        face.material = source.material;
        face.corners.reserve(source.corners.size());
        for (const MeshCorner& corner : source.corners) face.corners.push_back({corner.vertex, corner.uv});
    }
    for (const Material& material : mesh.materials) document.materials.push_back(material.name);
    return document;
}

}  // namespace vornhost
