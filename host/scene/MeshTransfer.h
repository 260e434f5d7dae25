// Conversion between plain mesh values and a polyhedron in host memory.
#pragma once

#include <memory>

#include "MeshData.h"
#include "Polyhedron.h"

namespace vornhost {

// Copies the arrays, materials and transform into a new polyhedron (the name and
// axes belong to the object). Throws std::invalid_argument for a face of more
// than 32767 corners, std::bad_alloc when memory runs out.
std::unique_ptr<Polyhedron> BuildPolyhedron(const MeshData& mesh);

// Fills positions, uvs, faces, materials and transform.
void ReadPolyhedron(const Polyhedron& polyhedron, MeshData& mesh);

}  // namespace vornhost
