// The formats read through assimp: binary PLY, binary STL, glTF 2 and GLB.
// No post-processing step runs, so polygons keep their corners and positions
// their bits; positions are welded by bits across assimp's meshes (glTF
// splits vertices by texture coordinate, STL repeats every point), and each
// corner keeps its own texture coordinate.
#pragma once

#include <string>
#include <string_view>

#include "formats/MeshFormat.h"
#include "host/scene/MeshData.h"

// bytes is the whole file; path is where it came from ("-": standard input),
// which a .gltf with its buffer in a file beside it needs. Meshes placed by
// a node transform other than the identity are moved by it, in float. Only
// glTF brings materials: their names, in the file's order. Throws FormatError.
vornhost::MeshData ReadThroughAssimp(MeshFormat format, std::string_view bytes, const std::string& path,
                                     const std::string& name);
