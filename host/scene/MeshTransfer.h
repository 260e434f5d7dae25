// Conversion between plain mesh values and a polyhedron in host memory.
#pragma once

#include <memory>

#include "host/scene/MeshData.h"
#include "host/scene/Polyhedron.h"

namespace vornhost {

// Copies the arrays, materials and transform into a new polyhedron (the name and
// axes belong to the object). Throws std::invalid_argument for a face of more
// than 32767 corners, std::bad_alloc when memory runs out.
std::unique_ptr<Polyhedron> BuildPolyhedron(const MeshData& mesh);

// Fills positions, uvs, faces, materials and transform.
void ReadPolyhedron(const Polyhedron& polyhedron, MeshData& mesh);

// Fills positions, uvs and faces from a polyhedron's arrays as the host API
// hands them out; a null array counts as empty, a null face as one without
// corners.
void ReadMeshArrays(int vertexCount, const Vec3f* vertices, int uvCount, const UV2f* uvs, int faceCount,
                    const FaceRecord* const* faces, MeshData& mesh);

}  // namespace vornhost
