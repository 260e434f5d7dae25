// The texture coordinates that the writer puts in a file, and the number in
// the file of each entry of the mesh's uv array.
#pragma once

#include <cstdint>
#include <vector>

#include "obj/ObjDocument.h"

class WorkerPool;

struct WrittenUVs {
    std::vector<ObjTextureCoordinate> uvs;
    std::vector<std::int32_t> numberOf;  // by uv array index; -1 for an entry no face uses
};

// Each distinct pair (compared by bits) once, in order of first use by the
// faces, the same for every number of workers. The uvs must be finite.
WrittenUVs ShareUVs(const ObjDocument& document, WorkerPool* workers);

// The uv array as it is.
WrittenUVs UnsharedUVs(const ObjDocument& document);
