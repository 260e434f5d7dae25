// The single number that decides which points of a subdivision are one vertex.
#pragma once

#include "mesh/Real48.h"
#include "mesh/VertexObjects.h"

// x * 1000000 + y * 1000, then + z, in extended precision (the products are
// exact, the two additions round to 64 bits), held as a 6-byte real. Relies on
// the x87 running with a 64-bit significand (control word 0x133F). Throws
// EOverflow when the key's magnitude reaches 2^127. Inline: the vertex index
// forms it for every point offered, and hashes its fields.
// The key before its rounding to a 6-byte real.
inline long double VertexKeySum(float x, float y, float z) {
    const long double planar = static_cast<long double>(x) * 1000000.0L + static_cast<long double>(y) * 1000.0L;
    return planar + static_cast<long double>(z);
}

inline ExtendedBits VertexKeyParts(const vector3fObject& vertex) {
    return RoundToReal48Parts(VertexKeySum(vertex.x, vertex.y, vertex.z));
}

inline long double VertexKey(const vector3fObject& vertex) { return JoinExtended(VertexKeyParts(vertex)); }
