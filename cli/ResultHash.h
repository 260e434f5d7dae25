// result_hash: XXH3-128 of the result's arrays as the host holds them, in a
// byte layout that another tool can rebuild. Every field is 4 bytes,
// little-endian:
//   vertex count, uv count, face count;
//   per vertex: x, y, z (the float bits);
//   per uv: u, v (the float bits);
//   per face: its corner count, its material, then per corner the vertex
//   index and the uv index (0xFFFFFFFF when the result has no uvs).
// Written as 32 hex digits, high half first, as xxh128sum prints it.
#pragma once

#include <string>

#include "host/scene/MeshData.h"

class WorkerPool;

// With workers, parts of the layout are put together in parallel and hashed
// in order: the same hash for every number of threads.
std::string ResultHash(const vornhost::MeshData& mesh, WorkerPool* workers = nullptr);
