// A host program's view of the scene that the host library keeps. The program
// and every extension share that one library, so the program too works on the
// scene only through its exports: the host API and the host controls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/scene/MeshData.h"
#include "host/scene/ObjectKinds.h"
#include "host/sceneaccess/SceneExports.h"

namespace vornhost {

struct SceneEntry {
    tsxHandle handle = 0;
    int typeCode = 0;
    std::optional<ObjectKind> kind;  // none for a type code the host does not model
    std::string name;
    bool selected = false;
    int vertices = 0, faces = 0, uvs = 0, materials = 0;  // polyhedra only
};

class SceneAccess {
public:
    explicit SceneAccess(const SceneExports& exports) : exports_(exports) {}

    // Scene members in the order they entered.
    std::vector<SceneEntry> List() const;

    tsxHandle Selection() const { return exports_.tsxGetCurrentSelection(); }

    // The polyhedron's arrays, materials, transform, name and axes; false for
    // an object that is not a polyhedron.
    bool Read(tsxHandle object, MeshData& mesh) const;

    // Adds a new polyhedron with the mesh, its transform and axes to the scene
    // as the current selection; 0 when the host refuses the mesh.
    tsxHandle Add(const MeshData& mesh) const;

private:
    bool IsPolyhedron(tsxHandle object) const;

    SceneExports exports_;
};

}  // namespace vornhost
