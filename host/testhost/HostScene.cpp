/*
 * Drives a loaded host library through function pointers that the constructor looks up once, so a
 * missing export ends the program before any scene call is made. Meshes go in flattened and come
 * back as copies, with the corners rebuilt from the host's face records. The pointers are bare
 * addresses into the module, which must stay loaded while the object is in use.
 */
#include "HostScene.h"


#include "FlatMesh.h"
#include "HostLibrary.h"
#include "ObjectKinds.h"

using vornhost::MeshData;

HostScene::HostScene(HMODULE api)
    : create_(HOST_FUNCTION(api, vornhostCreatePolyhedron)),
      add_(HOST_FUNCTION(api, tsxSceneAddObject)),
      count_(HOST_FUNCTION(api, vornhostObjectCount)),
      at_(HOST_FUNCTION(api, vornhostObjectAt)),
      selection_(HOST_FUNCTION(api, tsxGetCurrentSelection)),
      type_(HOST_FUNCTION(api, tsxSobjGetType)),
      vertexCount_(HOST_FUNCTION(api, tsxPolyhGetNbrVxs)),
      vertices_(HOST_FUNCTION(api, tsxPolyhGetVxArray)),
      uvCount_(HOST_FUNCTION(api, tsxPolyhGetNbrUV)),
      uvs_(HOST_FUNCTION(api, tsxPolyhGetUVArray)),
      faceCount_(HOST_FUNCTION(api, tsxPolyhGetNbrFaces)),
      faces_(HOST_FUNCTION(api, tsxPolyhGetFaceptrArray)),
      materialCount_(HOST_FUNCTION(api, vornhostMaterialCount)),
      material_(HOST_FUNCTION(api, vornhostGetMaterial)) {}

tsxHandle HostScene::AddSelected(const MeshData& mesh) {
    const vornhost::FlatMesh flat(mesh);
    const tsxHandle object = create_(flat.View());
    // A refused mesh has handle 0 and is returned without a call to add it to the scene.
    if (object != 0) add_(object, 1);
    return object;
}

std::vector<tsxHandle> HostScene::Members() const {
    std::vector<tsxHandle> members;
    for (int i = 0, count = count_(); i < count; ++i) members.push_back(at_(i));
    return members;
}

std::optional<MeshData> HostScene::Read(tsxHandle object) const {
    // Checked before the array calls below, which are meant for polyhedra; a type code of any
    // other kind ends here with no mesh.
    if (vornhost::KindOfTypeCode(type_(object)) != vornhost::ObjectKind::Polyhedron) return std::nullopt;
    MeshData mesh;
    const Vec3f* vertices = vertices_(object);
    // The count is in vertices, so it serves directly as the pointer offset of the range's end.
    mesh.positions.assign(vertices, vertices + vertexCount_(object));
    const UV2f* uvs = uvs_(object);
    mesh.uvs.assign(uvs, uvs + uvCount_(object));
    FaceRecord** faces = faces_(object);
    for (int f = 0, count = faceCount_(object); f < count; ++f) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        face.material = faces[f]->materialIndex;
        // A face of four corners yields four pairs of vertex and texture coordinate index, in the
        // host's order.
        for (int c = 0; c < faces[f]->cornerCount; ++c)
            face.corners.push_back({faces[f]->corners[c].vertexIndex, faces[f]->corners[c].uvIndex});
    }
    for (int m = 0, count = materialCount_(object); m < count; ++m) {
        vornhostMaterial material{};
        material_(object, m, &material);
        mesh.materials.push_back({material.name, material.color});
    }
    return mesh;
}
