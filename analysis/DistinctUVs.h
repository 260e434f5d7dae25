// How many texture coordinates an OBJ output holds when each distinct pair is
// written once: the pairs that the faces' corners name, compared by their
// bits (so -0 and 0 are two), as the writer shares them.
#pragma once

#include <cstddef>

#include "host/scene/MeshData.h"

// 0 without a uv array. Every corner's uv lies within mesh.uvs.
std::size_t DistinctUVs(const vornhost::MeshData& mesh);
