// Errors of a run on a broken source mesh. Each names the face and, where
// there is one, the corner, so that the report tells where the mesh is broken.
// And the error of a run that the host's memory cannot hold.
#pragma once

#include <cstdint>

#include "bridge/Exception.h"

// An index that lies outside its array, or a record that is missing.
VORN_DECLARE_EXCEPTION(ERangeError, Exception);

[[noreturn]] void ThrowMissingFace(int32_t face);
[[noreturn]] void ThrowMissingCorners(int32_t face, int cornerCount);
[[noreturn]] void ThrowVertexOutOfRange(int32_t face, int corner, int32_t index, int32_t vertexCount);
[[noreturn]] void ThrowUVOutOfRange(int32_t face, int corner, int32_t index, int32_t uvCount);
// EConvertError: a coordinate whose text is no number.
[[noreturn]] void ThrowCornerNotFinite(int32_t face, int corner, const char* what, int32_t index, char axis,
                                       long double value);
[[noreturn]] void ThrowCentroidNotFinite(int32_t face, char axis, long double value);
// EOverflow: a point whose vertex key is out of the key's range.
[[noreturn]] void ThrowKeyOutOfRange(int32_t face, int corner, const char* point, float x, float y, float z);

// The host gave no memory (a null block) or no object (a null handle) for
// what the run was building, or the extension's own working lists could not grow.
VORN_DECLARE_EXCEPTION(EOutOfMemory, Exception);

// what: the thing being built, as "the subdivision's vertex array".
[[noreturn]] void ThrowOutOfMemory(const char* what);
