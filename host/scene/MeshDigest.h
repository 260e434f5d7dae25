// A 64-bit FNV-1a digest of a polyhedron's arrays, to tell two meshes apart
// to the bit without keeping either.
#pragma once

#include <cstdint>

#include "host/scene/MeshData.h"

namespace vornhost {

// Over the position bytes, the uv bytes, then per face its corner count (32
// bits), its corners (vertex, uv) and its material index, in array order.
// The name, materials, transform and axes do not count.
uint64_t MeshDigest(const MeshData& mesh);

}  // namespace vornhost
