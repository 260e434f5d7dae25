// The fast text round trip against writing and parsing the text, over values
// of the kinds the subdivision makes and values built to sit on or near float
// rounding boundaries. VORN_DECIMAL_TEXT_CASES sets the number of values per
// kind.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "mesh/DecimalText.h"

namespace {

#ifdef _WIN32
constexpr long kDefaultCases = 100000;  // writing the text is slow under Wine
#else
constexpr long kDefaultCases = 300000;
#endif

long CaseCount() {
    const char* setting = std::getenv("VORN_DECIMAL_TEXT_CASES");
    return setting != nullptr ? std::strtol(setting, nullptr, 10) : kDefaultCases;
}

using Random = std::mt19937_64;

std::uint32_t Below(Random& random, std::uint32_t bound) { return static_cast<std::uint32_t>(random() % bound); }

long double WithRandomSign(Random& random, long double magnitude) {
    return (random() & 1) != 0 ? -magnitude : magnitude;
}

float AnyFloat(Random& random) {
    for (;;) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) return value;
    }
}

// Mostly within a few thousand units, some small, some anything.
float ModelCoordinate(Random& random) {
    switch (Below(random, 8)) {
        case 0: return AnyFloat(random);
        case 1: {
            const long double small =
                std::ldexp(1.0L + Below(random, 1000) / 1000.0L, -static_cast<int>(Below(random, 40)));
            return static_cast<float>(WithRandomSign(random, small));
        }
        default: return std::uniform_real_distribution<float>(-5000.0f, 5000.0f)(random);
    }
}

// A float a few steps away from a, on the same side of zero.
float Nearby(float a, std::uint32_t steps) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(a);
    const std::uint32_t magnitude = bits & 0x7FFFFFFF;
    const std::uint32_t moved = magnitude + steps < 0x7F800000 ? magnitude + steps : magnitude - steps;
    return std::bit_cast<float>((bits & 0x80000000) | moved);
}

// Halfway between f and the next float away from zero.
long double HalfwayAfter(float f) {
    const std::uint32_t magnitude = std::bit_cast<std::uint32_t>(f) & 0x7FFFFFFF;
    const long double next = magnitude == 0x7F7FFFFF ? 0x1p128L : std::bit_cast<float>(magnitude + 1);
    const long double halfway = (static_cast<long double>(std::bit_cast<float>(magnitude)) + next) * 0.5L;
    return std::signbit(f) ? -halfway : halfway;
}

long double RandomFloats(Random& random) { return AnyFloat(random); }

long double EdgeMidpoints(Random& random) {
    const float a = ModelCoordinate(random);
    const float b = (random() & 1) != 0 ? ModelCoordinate(random) : Nearby(a, 1 + Below(random, 1000));
    return (static_cast<long double>(a) + b) * 0.5L;
}

long double Centroids(Random& random) {
    const int n = 3 + static_cast<int>(Below(random, 6));
    float sum;
    do {
        sum = 0.0f;
        for (int i = 0; i < n; ++i) {
            sum = static_cast<float>(static_cast<long double>(sum) + ModelCoordinate(random));
        }
    } while (!std::isfinite(sum));
    return static_cast<long double>(sum) / n;
}

long double ExactHalfways(Random& random) { return HalfwayAfter(AnyFloat(random)); }

// Halfway points and floats next to a power of two, where the halfway point
// crosses into the next binade, at the ends of the normal range included.
long double BinadeEdges(Random& random) {
    const int exponent = -126 + static_cast<int>(Below(random, 254));
    const std::uint32_t power = static_cast<std::uint32_t>(exponent + 127) << 23;
    const std::uint32_t steps = Below(random, 4);
    const std::uint32_t bits = (random() & 1) != 0 ? power + steps : power - 1 - steps;
    const float f = std::bit_cast<float>(bits < 0x7F800000 ? bits : 0x7F7FFFFF);
    const long double value = (random() & 1) != 0 ? HalfwayAfter(f) : static_cast<long double>(f);
    return WithRandomSign(random, value);
}

// A few extended steps from a halfway point, or up to about 2^-40 of it
// away: on both sides of the distance where the 15-digit rounding stops
// mattering.
long double NearHalfways(Random& random) {
    const long double halfway = HalfwayAfter(AnyFloat(random));
    const bool up = (random() & 1) != 0;
    if ((random() & 1) != 0) {
        long double value = halfway;
        for (std::uint32_t steps = 1 + Below(random, 4); steps > 0; --steps) {
            value = std::nextafter(value, up ? INFINITY : -INFINITY);
        }
        return value;
    }
    const long double offset = std::ldexp(halfway, -64 + static_cast<int>(Below(random, 24))) * (1 + Below(random, 8));
    return up ? halfway + offset : halfway - offset;
}

long double ExtremeMagnitudes(Random& random) {
    const long double significand = static_cast<long double>(random() | (std::uint64_t{1} << 63));  // [2^63, 2^64)
    int exponent;
    switch (Below(random, 4)) {
        case 0: exponent = static_cast<int>(Below(random, 16383 + 16440)) - 16440; break;
        case 1: exponent = 118 + static_cast<int>(Below(random, 13)); break;   // float overflow
        case 2: exponent = -155 + static_cast<int>(Below(random, 36)); break;  // float underflow
        default: {
            // The overflow threshold, halfway between the largest float and 2^128.
            long double value = static_cast<long double>(FLT_MAX) + 0x1p103L;
            const long double toward = (random() & 1) != 0 ? INFINITY : -INFINITY;
            for (std::uint32_t steps = Below(random, 6); steps > 0; --steps) {
                value = std::nextafter(value, toward);
            }
            return WithRandomSign(random, value);
        }
    }
    return WithRandomSign(random, std::ldexp(significand, exponent - 63));
}

long double SubnormalFloats(Random& random) {
    const float f = static_cast<float>(WithRandomSign(random, std::bit_cast<float>(1 + Below(random, 0x7FFFFF))));
    switch (Below(random, 4)) {
        case 0: return f;
        case 1: return HalfwayAfter(f);
        case 2: return static_cast<long double>(f) / (3 + Below(random, 5));
        default: return (static_cast<long double>(f) + std::bit_cast<float>(Below(random, 0x7FFFFF))) * 0.5L;
    }
}

std::string Describe(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", value);
    return text;
}

struct ValueKind {
    const char* name;
    long double (*make)(Random&);
    unsigned seed;
};

void PrintTo(const ValueKind& kind, std::ostream* os) { *os << kind.name; }

class FastTextRoundTrip : public testing::TestWithParam<ValueKind> {};

TEST_P(FastTextRoundTrip, AgreesWithWritingAndParsingTheText) {
    Random random(GetParam().seed);
    const long count = CaseCount();
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const long double value = GetParam().make(random);
        const float fast = FloatViaDecimalText(value);
        const float exact = FloatViaDecimalTextExact(value);
        if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(exact) && ++mismatches <= 10) {
            ADD_FAILURE() << Describe(value) << " (" << DecimalText(value) << "): fast " << Describe(fast) << ", text "
                          << Describe(exact);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << count;
}

// Pairs of floats of the kinds the subdivision takes midpoints of: model
// coordinates, neighbours a few steps apart, texture coordinates on a grid,
// any two floats (sums that a double cannot hold exactly included), two of
// one sign and binade with any fractions, and a float with itself or a zero
// with a zero of either sign.
struct FloatPair {
    float a, b;
};

FloatPair MidpointPair(Random& random) {
    switch (Below(random, 7)) {
        case 0: return {AnyFloat(random), AnyFloat(random)};
        case 6: {
            // Biased exponents 0 to 254: subnormals included.
            const std::uint32_t signAndExponent = Below(random, 255) | (Below(random, 2) << 8);
            const std::uint32_t high = signAndExponent << 23;
            return {std::bit_cast<float>(high | Below(random, 0x800000)),
                    std::bit_cast<float>(high | Below(random, 0x800000))};
        }
        case 5: {
            if ((random() & 1) != 0) {
                const float a = ModelCoordinate(random);
                return {a, a};
            }
            return {(random() & 1) != 0 ? 0.0f : -0.0f, (random() & 1) != 0 ? 0.0f : -0.0f};
        }
        case 1: {
            const float a = AnyFloat(random);
            return {a, Nearby(a, 1 + Below(random, 3))};
        }
        case 2: {
            const float grid = static_cast<float>(1 + Below(random, 2000));
            return {static_cast<float>(Below(random, 2001)) / grid, static_cast<float>(Below(random, 2001)) / grid};
        }
        default: {
            const float a = ModelCoordinate(random);
            return {a, (random() & 1) != 0 ? ModelCoordinate(random) : Nearby(a, 1 + Below(random, 1000))};
        }
    }
}

TEST(FastMidpointRoundTrip, AgreesWithWritingAndParsingTheText) {
    Random random(9);
    const long count = 4 * CaseCount();
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const FloatPair pair = MidpointPair(random);
        const long double midpoint = (static_cast<long double>(pair.a) + pair.b) * 0.5L;
        const float fast = MidpointViaDecimalText(pair.a, pair.b);
        const float exact = FloatViaDecimalTextExact(midpoint);
        if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(exact) && ++mismatches <= 10) {
            ADD_FAILURE() << Describe(pair.a) << " and " << Describe(pair.b) << " (" << DecimalText(midpoint)
                          << "): fast " << Describe(fast) << ", text " << Describe(exact);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << count;
}

// Every midpoint of two floats of one binade is (2^24 + the two fractions) *
// 2^(exponent - 24); here every such sum over a stretch at each end of the
// binade, for binades across the range and both signs.
TEST(FastMidpointRoundTrip, AgreesOverWholeStretchesOfOneBinade) {
    constexpr std::uint32_t kStretch = 1 << 13;
    constexpr std::uint32_t kLargestFraction = 0x7FFFFF;
    long mismatches = 0;
    for (const std::uint32_t biased : {1u, 2u, 60u, 107u, 126u, 127u, 139u, 150u, 200u, 253u, 254u}) {
        for (const std::uint32_t sign : {0u, 1u}) {
            const std::uint32_t high = (sign << 31) | (biased << 23);
            for (std::uint32_t sum = 1; sum < 2 * kStretch; ++sum) {
                // Fraction sums 1 to 2^14 - 1 and the same below the largest, 2^24 - 2.
                for (const std::uint32_t total : {sum, 2 * kLargestFraction + 1 - sum}) {
                    const std::uint32_t aFraction = total > kLargestFraction ? kLargestFraction : total;
                    const float a = std::bit_cast<float>(high | aFraction);
                    const float b = std::bit_cast<float>(high | (total - aFraction));
                    const long double midpoint = (static_cast<long double>(a) + b) * 0.5L;
                    const float fast = MidpointViaDecimalText(a, b);
                    const float exact = FloatViaDecimalTextExact(midpoint);
                    if (std::bit_cast<std::uint32_t>(fast) != std::bit_cast<std::uint32_t>(exact) &&
                        ++mismatches <= 10) {
                        ADD_FAILURE() << Describe(a) << " and " << Describe(b) << " (" << DecimalText(midpoint)
                                      << "): fast " << Describe(fast) << ", text " << Describe(exact);
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FastTextRoundTrip,
    testing::Values(ValueKind{"RandomFloats", RandomFloats, 1}, ValueKind{"EdgeMidpoints", EdgeMidpoints, 2},
                    ValueKind{"Centroids", Centroids, 3}, ValueKind{"ExactHalfways", ExactHalfways, 4},
                    ValueKind{"NearHalfways", NearHalfways, 5}, ValueKind{"ExtremeMagnitudes", ExtremeMagnitudes, 6},
                    ValueKind{"SubnormalFloats", SubnormalFloats, 7}, ValueKind{"BinadeEdges", BinadeEdges, 8}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
