// Field access to the x87 80-bit extended format that long double has on both
// builds: a 64-bit significand with an explicit integer bit, a 15-bit biased
// exponent and a sign.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "long double must be the x87 80-bit extended format");

struct ExtendedBits {
    std::uint64_t significand;     // bit 63 is the integer bit
    std::uint16_t biasedExponent;  // 0 for zero and denormals, 0x7FFF for INF and NAN
    bool negative;
};

inline constexpr int kExtendedBias = 16383;

inline ExtendedBits SplitExtended(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    return {significand, static_cast<std::uint16_t>(signAndExponent & 0x7FFF), (signAndExponent & 0x8000) != 0};
}

inline long double JoinExtended(ExtendedBits parts) {
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint16_t signAndExponent =
        static_cast<std::uint16_t>(parts.biasedExponent | (parts.negative ? 0x8000 : 0));
    std::memcpy(bytes, &parts.significand, sizeof parts.significand);
    std::memcpy(bytes + sizeof parts.significand, &signAndExponent, sizeof signAndExponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// 2^exponent for exponents inside the normal extended range.
inline long double PowerOfTwo(int exponent) {
    return JoinExtended({std::uint64_t{1} << 63, static_cast<std::uint16_t>(exponent + kExtendedBias), false});
}
