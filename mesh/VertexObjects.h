// The entries of a subdivision's vertex and texture-coordinate lists.
#pragma once

#include <cstdint>

struct vector3fObject {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The vertex's number in the result, given in order of first insertion.
    std::int32_t index = 0;
};

struct UVObject {
    float u = 0.0f;
    float v = 0.0f;
};

// -1, 0 or +1 as first's index is smaller than, equal to or larger than second's.
inline int CompareVertexIndex(const vector3fObject& first, const vector3fObject& second) {
    if (first.index < second.index) return -1;
    return first.index > second.index ? 1 : 0;
}
