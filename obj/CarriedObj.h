// What a result made from an OBJ file keeps of that file beside the mesh:
// the command's output and the host programs' export both write it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "obj/ObjDocument.h"

struct CarriedObj {
    std::string sourcePath;                      // "-": standard input
    std::vector<std::string> materialLibraries;  // each mtllib line as written beside the source
    bool leadingDefaultMaterial = false;
    bool textureCoordinates = false;  // a result of a source without them writes none
    std::vector<ObjNameStatement> names;
    std::vector<std::size_t> cornerCounts;  // of each source face, to place the names; empty without names
};

CarriedObj CarriedFrom(const ObjDocument& source, const std::string& sourcePath);
