// Closed meshes of any size for benchmarks and tests: a torus grid with shared
// vertices, every edge held by exactly two faces (in opposite directions), and
// texture coordinates with a seam.
#pragma once

#include "host/scene/MeshData.h"

namespace generated {

// around × along quads; vertex (i, j) is number j × around + i, texture
// coordinate (i, j) number j × (around + 1) + i at (i / around, j / along).
// around and along at least 3.
vornhost::MeshData TorusQuads(int around, int along);
// The same grid with every quad cut along its diagonal from (i, j) to
// (i + 1, j + 1): 2 × around × along triangles.
vornhost::MeshData TorusTriangles(int around, int along);

}  // namespace generated
