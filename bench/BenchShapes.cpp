/*
 * Makes each benchmark mesh on first request and hands out the same handle afterwards. DividedOf
 * builds on SourceOf, so asking for a subdivision also makes its source.
 */
#include "bench/BenchShapes.h"

#include <malloc.h>

#include <map>

#include "bench/GeneratedMeshes.h"
#include "bench/NullMeltCore.h"
#include "host/inprocess/InProcessHost.h"
#include "host/scene/Host.h"

namespace benchshapes {

const Shape kShapes[4] = {
    {"quads_10k", generated::TorusQuads, 100, 100},
    {"quads_100k", generated::TorusQuads, 250, 400},
    {"quads_1M", generated::TorusQuads, 1000, 1000},
    {"triangles_100k", generated::TorusTriangles, 200, 250},
};

tsxHandle SourceOf(const Shape& shape) {
    // Keyed by the Shape's address, not its contents: a copy of a Shape would get a mesh of its
    // own.
    static std::map<const Shape*, tsxHandle> made;
    // The map is empty only until the first mesh is in it, so the slots are bound before any
    // polyhedron is made.
    if (made.empty()) vornsh::BindInProcessHostApi();
    auto found = made.find(&shape);
    if (found == made.end()) {
        found =
            made.emplace(&shape, vornhost::CurrentHost().CreatePolyhedron(shape.make(shape.around, shape.along))).first;
        // The generated mesh's million small vectors would otherwise stay
        // resident in malloc's free lists and count in every peak.
        malloc_trim(0);
    }
    return found->second;
}

tsxHandle DividedOf(const Shape& shape) {
    static std::map<const Shape*, tsxHandle> made;
    auto found = made.find(&shape);
    if (found == made.end()) {
        NullMeltCore core;
        // SourceOf, evaluated first, has bound the host slots by the time QuadDiv runs.
        core.QuadDiv(SourceOf(shape));
        found = made.emplace(&shape, core.LastResult()).first;
    }
    return found->second;
}

}  // namespace benchshapes
