// What this program keeps of an OBJ file: the polygon mesh and the material
// libraries it names, which are carried through unread.
#pragma once

#include <string>
#include <vector>

#include "MeshData.h"

struct ObjDocument {
    vornhost::MeshData mesh;
    // The text after each mtllib keyword, in file order.
    std::vector<std::string> materialLibraries;
};
