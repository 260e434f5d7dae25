// The 6-byte real: sign, 8-bit exponent and a 40-bit significand (39 stored
// fraction bits behind an implicit 1). It holds the vertex key and the
// smoothing weight. Values are kept as long double, which holds every 6-byte
// real exactly; what makes a value a 6-byte real is passing it through
// RoundToReal48.
#pragma once

#include <cstdint>

#include "mesh/ExtendedBits.h"

[[noreturn]] void ThrowReal48Overflow();

// Rounds to a 40-bit significand, to nearest with ties away from zero, a carry
// raising the exponent. A rounded magnitude below 2^-128 gives +0 (there is no
// negative zero). A rounded magnitude of 2^127 or more, INF and NAN throw
// EOverflow. Gives the result's fields, so that a caller that reads them does
// not store the value and load it again. Inline: every vertex key passes
// through it.
inline ExtendedBits RoundToReal48Parts(long double value) {
    constexpr int kDroppedBits = 64 - 40;
    constexpr ExtendedBits kZero{0, 0, false};
    ExtendedBits parts = SplitExtended(value);
    if (parts.biasedExponent == 0x7FFF) ThrowReal48Overflow();
    // Zero and extended denormals lie far below 2^-128.
    if (parts.biasedExponent == 0) return kZero;

    int exponent = parts.biasedExponent - kExtendedBias;
    std::uint64_t rounded = parts.significand + (std::uint64_t{1} << (kDroppedBits - 1));
    if (rounded < parts.significand) {
        // The carry left the significand: 1.111...1 became 10.000...0.
        rounded = std::uint64_t{1} << 63;
        ++exponent;
    } else {
        rounded &= ~((std::uint64_t{1} << kDroppedBits) - 1);
    }

    if (exponent < -128) return kZero;
    if (exponent >= 127) ThrowReal48Overflow();
    parts.significand = rounded;
    parts.biasedExponent = static_cast<std::uint16_t>(exponent + kExtendedBias);
    return parts;
}

inline long double RoundToReal48(long double value) { return JoinExtended(RoundToReal48Parts(value)); }

// The distance from a 6-byte real to the next one away from zero:
// 2^(e-39) for 2^e <= |value| < 2^(e+1), and 2^-128 for zero.
long double Real48Resolution(long double real48Value);
