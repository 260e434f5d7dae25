// The arithmetic of one vertex of a pass: vertex i moves to
// (w p(i) + the sum of its ring's p) / (w + m), over the m ring entries other
// than i, every p read from the pass's input.
//
// A sum or quotient of two floats formed in extended precision and rounded
// to a float is the correctly rounded float result: 64 bits are more than
// the 2 * 24 + 2 that make the double rounding harmless. Plain float
// arithmetic gives that same result, so the ring loop uses it. Only the
// weight's products are formed in extended precision: w has 40 significant
// bits, so w times a float is exact only there.
#pragma once

#include <cstdint>

#include "tsxapi/TsxRecords.h"

// The pass's weight and the sums it starts each vertex with.
struct VertexSums {
    float d;
    float x;
    float y;
    float z;
};

// Weight is long double, or double for a weight that is exactly a float
// (tensions 0, 10, 20, 50, ...): 24 by 24 bits are exact in a double too, and
// the product then rounds to the same float without the x87.
template <typename Weight>
inline VertexSums WeightedStart(Weight weight, const Vec3f& p) {
    return {static_cast<float>(weight), static_cast<float>(weight * static_cast<Weight>(p.x)),
            static_cast<float>(weight * static_cast<Weight>(p.y)),
            static_cast<float>(weight * static_cast<Weight>(p.z))};
}

inline bool IsFloatWeight(long double weight) { return static_cast<long double>(static_cast<float>(weight)) == weight; }

inline void AddNeighbour(VertexSums& sums, const Vec3f& p) {
    sums.d += 1.0f;
    sums.x += p.x;
    sums.y += p.y;
    sums.z += p.z;
}

// No weight and no neighbour: nothing to move towards, and the copy keeps
// the vertex where it was.
inline void WriteSmoothed(const VertexSums& sums, Vec3f& out) {
    if (sums.d == 0) return;
    out.x = sums.x / sums.d;
    out.y = sums.y / sums.d;
    out.z = sums.z / sums.d;
}

template <typename Weight>
inline void SmoothVertex(int32_t i, const int32_t* ring, int32_t ringCount, const Vec3f* src, Vec3f* dst,
                         Weight weight) {
    VertexSums sums = WeightedStart(weight, src[i]);
    for (int32_t k = 0; k < ringCount; ++k) {
        const int32_t r = ring[k];
        if (r != i) AddNeighbour(sums, src[r]);
    }
    WriteSmoothed(sums, dst[i]);
}
