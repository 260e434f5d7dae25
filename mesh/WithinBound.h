// Whether two coordinates lie within a bound of each other, decided exactly.
#pragma once

#include <cmath>

// |a - b| <= bound. The rounded difference can land on the bound while the
// exact one lies just beyond it; the rounding error (TwoSum) tells which side
// it is on. Off the bound, rounding cannot carry the difference across it.
inline bool WithinBound(float a, float b, long double bound) {
    const long double wideA = a;
    const long double negB = -static_cast<long double>(b);
    const long double difference = wideA + negB;
    const long double magnitude = std::fabs(difference);
    if (magnitude != bound) return magnitude < bound;
    const long double aPart = difference - negB;
    const long double bPart = difference - aPart;
    const long double error = (wideA - aPart) + (negB - bPart);
    return difference > 0 ? error <= 0 : error >= 0;
}
