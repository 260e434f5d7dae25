// The host program's view of the scene that tsxapi.dll keeps. The program
// and every extension share that one library, so the program too works on the
// scene only through its exports: the host API and the host controls.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"
#include "ObjectKinds.h"
#include "TsxApi.h"

namespace vornhost {

struct SceneEntry {
    tsxHandle handle = 0;
    std::string kind;  // "Polyhedron", "Camera", ...
    std::string name;
    bool selected = false;
    int vertices = 0, faces = 0, uvs = 0, materials = 0;  // polyhedra only
};

// Scene members in the order they entered.
std::vector<SceneEntry> ListScene();

// The polyhedron's arrays, materials, transform, name and axes; false for an
// object that is not a polyhedron.
bool ReadSceneMesh(tsxHandle object, MeshData& mesh);

// Adds a new polyhedron with the mesh to the scene as the current selection;
// 0 when the host refuses the mesh.
tsxHandle AddSceneMesh(const MeshData& mesh);

}  // namespace vornhost
