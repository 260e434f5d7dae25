// glTF 2 written here, as text (.gltf, its buffer inside as base64, so one
// file holds it all and standard output can carry it) or binary (.glb); both
// are read through assimp. One mesh, one primitive of triangles per material
// used (glTF gives a material to a primitive, so faces are grouped by
// material, in face order within each group); polygons become fans from
// their first corner. A vertex is a distinct pair of position and texture
// coordinate. Texture coordinates are written with v turned to glTF's
// top-down axis (1 - v), as assimp turns them back when reading.
#pragma once

#include <ostream>

#include "host/scene/MeshData.h"

void WriteGltf(std::ostream& out, const vornhost::MeshData& mesh, bool binary);
