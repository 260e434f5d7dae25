// The scene of the loaded host library, seen through its exports as an
// extension and a host program see it: objects go in as flat arrays and come
// back out of the host's own records.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "HostFunctionTypes.h"
#include "MeshData.h"

class HostScene {
public:
    explicit HostScene(HMODULE api);

    // A new polyhedron with the mesh, added to the scene and selected; 0 when
    // the host refuses the mesh.
    tsxHandle AddSelected(const vornhost::MeshData& mesh);
    // Scene members in the order they entered.
    std::vector<tsxHandle> Members() const;
    tsxHandle Selection() const { return selection_(); }
    int TypeOf(tsxHandle object) const { return type_(object); }
    // The polyhedron's arrays and materials; none for other objects.
    std::optional<vornhost::MeshData> Read(tsxHandle object) const;

private:
    vornhostCreatePolyhedron_fn* create_;
    tsxSceneAddObject_fn* add_;
    vornhostObjectCount_fn* count_;
    vornhostObjectAt_fn* at_;
    tsxGetCurrentSelection_fn* selection_;
    tsxSobjGetType_fn* type_;
    tsxPolyhGetNbrVxs_fn* vertexCount_;
    tsxPolyhGetVxArray_fn* vertices_;
    tsxPolyhGetNbrUV_fn* uvCount_;
    tsxPolyhGetUVArray_fn* uvs_;
    tsxPolyhGetNbrFaces_fn* faceCount_;
    tsxPolyhGetFaceptrArray_fn* faces_;
    vornhostMaterialCount_fn* materialCount_;
    vornhostGetMaterial_fn* material_;
};
