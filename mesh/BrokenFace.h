// What makes a face unusable for the rings and the passes, reported the one
// way wherever it is found.
#pragma once

#include <cstdint>

#include "tsxapi/TsxRecords.h"

// Throws ERangeError naming the first fault of face f: a missing face record
// (also when there is no face array), a face with corners but no corner
// array, or a corner whose vertex index lies outside 0 to vertexCount - 1.
// Returns only when face f has none of them.
void ThrowIfBrokenFace(FaceRecord* const* faces, int32_t f, int32_t vertexCount);
