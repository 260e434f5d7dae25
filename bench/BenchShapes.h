// The meshes that the benchmarks run on, each made once per process in the
// in-process host and kept there, outside the scene.
#pragma once

#include "host/scene/MeshData.h"
#include "tsxapi/TsxApi.h"

namespace benchshapes {

struct Shape {
    const char* name;
    vornhost::MeshData (*make)(int around, int along);
    int around;
    int along;
};

// Closed torus grids of about 10k, 100k and 1M quads, and of 100k triangles.
extern const Shape kShapes[4];

// The shape's polyhedron; binds the host API slots to the in-process host on
// first use.
tsxHandle SourceOf(const Shape& shape);
// The subdivision of the shape's polyhedron, made on first use and kept in
// the scene; benchmarks must leave its topology as it is.
tsxHandle DividedOf(const Shape& shape);

}  // namespace benchshapes
