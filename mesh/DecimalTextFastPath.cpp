// The text round trip moves a value to the float nearest its 15-digit decimal.
// That decimal lies within 5e-15 * |value| of the value, so it only matters
// near a float rounding boundary (the midpoint of two adjacent floats). Away
// from one the nearest float is the answer; exactly on one, the side the
// decimal rounding goes to is found with integer arithmetic; only what is left
// (values close to a boundary, boundaries outside 1e-13 to 1e15) is written
// and parsed. The subdivision's values are mostly floats or exactly on a
// boundary (the midpoint of two floats of one binade is one or the other);
// the bits of the value tell those two apart without extended arithmetic.
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "mesh/DecimalText.h"
#include "mesh/ExtendedBits.h"

namespace {

enum class TextSide { Below, Equal, Above, Unknown };

constexpr std::uint64_t kLowestFifteenDigits = 100000000000000u;   // 10^14
constexpr std::uint64_t kBeyondFifteenDigits = 1000000000000000u;  // 10^15
constexpr std::uint32_t kLargestFloatBits = 0x7F7FFFFF;
constexpr std::uint32_t kInfinityBits = 0x7F800000;

// 5^0 to 5^27, the powers below 2^63.
constexpr auto kPowersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
    return powers;
}();

struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

// a < 2^32, b < 2^64.
Wide Multiply(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t lowPart = (b & 0xFFFFFFFFu) * a;
    const std::uint64_t highPart = (b >> 32) * a;
    const std::uint64_t low = lowPart + (highPart << 32);
    return {(highPart >> 32) + (low < lowPart ? 1 : 0), low};
#endif
}

// Where the 15-digit decimal of a positive midpoint of two floats lies
// relative to it. The midpoint has at most 25 significant bits: it is
// m * 2^k. With s = 14 - (its decimal exponent), N = m * 5^s * 2^(k+s) has 15
// digits before the point, and the decimal is N rounded to an integer (exact
// ties to even) times 10^-s.
// Here the midpoint is given as m (2^24 <= m < 2^25) and its binary exponent.
TextSide DecimalSideOfMidpoint(std::uint64_t mantissa, int exponent) {
    const int scale = exponent - 24;

    // Never above the decimal exponent, and at most one below it: the floor
    // of exponent * log10(2), exact for |exponent| <= 1650. Beyond 50 either
    // way no shift lies in the table's range, whatever the estimate.
    const int decimalEstimate = (exponent * 78913) >> 18;
    for (int shift = 14 - decimalEstimate; shift >= 14 - decimalEstimate - 1; --shift) {
        if (shift < 0 || shift >= static_cast<int>(kPowersOfFive.size())) return TextSide::Unknown;
        const Wide product = Multiply(mantissa, kPowersOfFive[shift]);
        const int fractionBits = -(scale + shift);

        std::uint64_t integerPart;
        std::uint64_t fraction = 0;
        std::uint64_t half = 0;
        if (fractionBits <= 0) {
            const int up = -fractionBits;
            if (product.high != 0 || up >= 50 || product.low >= (std::uint64_t{1} << (50 - up))) {
                continue;  // N >= 2^50 > 10^15
            }
            integerPart = product.low << up;
        } else if (fractionBits < 64) {
            if ((product.high >> fractionBits) != 0) continue;
            integerPart = (product.low >> fractionBits) | (product.high << (64 - fractionBits));
            fraction = product.low & ((std::uint64_t{1} << fractionBits) - 1);
            half = std::uint64_t{1} << (fractionBits - 1);
        } else {
            return TextSide::Unknown;
        }

        if (integerPart >= kBeyondFifteenDigits) continue;
        if (integerPart < kLowestFifteenDigits) return TextSide::Unknown;
        if (fraction == 0) return TextSide::Equal;
        if (fraction != half) return fraction < half ? TextSide::Below : TextSide::Above;
        return (integerPart & 1) != 0 ? TextSide::Above : TextSide::Below;
    }
    return TextSide::Unknown;
}

// For a value m * 2^(exponent - 24) exactly halfway between the floats low
// and high: the one its text parses to, or false when only the text can
// tell. even is the neighbour that the halfway point itself rounds to.
bool HalfwayViaText(std::uint64_t mantissa, int exponent, float low, float high, float even, float& result) {
    switch (DecimalSideOfMidpoint(mantissa, exponent)) {
        case TextSide::Below: result = low; return true;
        case TextSide::Above: result = high; return true;
        // Parsing the midpoint itself ties to even, as the cast did.
        case TextSide::Equal: result = even; return true;
        default: return false;
    }
}

bool HalfwayViaText(long double magnitude, float low, float high, float even, float& result) {
    const ExtendedBits parts = SplitExtended(magnitude);
    return HalfwayViaText(parts.significand >> 39, parts.biasedExponent - kExtendedBias, low, high, even, result);
}

constexpr int kFloatFractionBits = 23;
constexpr std::uint32_t kFloatFractionMask = (std::uint32_t{1} << kFloatFractionBits) - 1;

// Where the floats on both sides of a value are normal and finite.
bool InShortRange(int exponent) { return exponent >= FLT_MIN_EXP - 1 && exponent < FLT_MAX_EXP - 1; }

// A value of at most 25 significant bits, +-m * 2^(exponent - 24) with
// 2^24 <= m < 2^25 and the exponent InShortRange: a float (m even) or
// exactly halfway between two. The float its text parses to, or false when
// only the text can tell.
bool ShortValueViaText(bool negative, int exponent, std::uint64_t mantissa, float& result) {
    const auto lowBits = (static_cast<std::uint32_t>(exponent + FLT_MAX_EXP - 1) << kFloatFractionBits) |
                         (static_cast<std::uint32_t>(mantissa >> 1) & kFloatFractionMask);
    float magnitude = std::bit_cast<float>(lowBits);
    if ((mantissa & 1) != 0) {
        const float high = std::bit_cast<float>(lowBits + 1);
        const float even = (lowBits & 1) == 0 ? magnitude : high;
        if (!HalfwayViaText(mantissa, exponent, magnitude, high, even, magnitude)) return false;
    }
    result = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

float MidpointViaDecimalText(float a, float b) {
    const auto aBits = std::bit_cast<std::uint32_t>(a);
    const auto bBits = std::bit_cast<std::uint32_t>(b);
    // The midpoint of a float and itself (-0 and +0 are not the same here)
    // is the float, which its text keeps.
    if (aBits == bBits) return a;
    // Two floats of one sign and binade, the common case: the midpoint is
    // (2^24 + both fractions) * 2^(exponent - 24), exactly.
    const std::uint32_t signAndExponent = aBits >> kFloatFractionBits;
    if (signAndExponent == bBits >> kFloatFractionBits) {
        const int exponent = static_cast<int>(signAndExponent & 0xFF) - (FLT_MAX_EXP - 1);
        const std::uint32_t fractions = (aBits & kFloatFractionMask) + (bBits & kFloatFractionMask);
        if (InShortRange(exponent)) {
            // An even sum: the midpoint is the float of half the sum's fraction.
            // An odd one: it lies halfway between that float and the next one
            // away from zero, which is never beyond the binade's largest.
            const std::uint32_t lowBits = signAndExponent << kFloatFractionBits | fractions >> 1;
            if ((fractions & 1) == 0) return std::bit_cast<float>(lowBits);
            switch (DecimalSideOfMidpoint((std::uint64_t{1} << 24) + fractions, exponent)) {
                case TextSide::Below: return std::bit_cast<float>(lowBits);
                case TextSide::Above: return std::bit_cast<float>(lowBits + 1);
                // Parsing the midpoint itself ties to even.
                case TextSide::Equal: return std::bit_cast<float>(lowBits + (lowBits & 1));
                default: break;
            }
        }
    }
    // Where the double sum is exact (TwoSum finds no rounding error) the
    // double half is the extended midpoint itself, and its bits are at hand
    // without a trip through memory.
    const double sum = static_cast<double>(a) + static_cast<double>(b);
    const double bPart = sum - static_cast<double>(a);
    const double aPart = sum - bPart;
    const double error = (static_cast<double>(a) - aPart) + (static_cast<double>(b) - bPart);
    const auto bits = std::bit_cast<std::uint64_t>(sum * 0.5);
    constexpr int kDoubleFractionBits = 52;
    constexpr std::uint64_t kBeyondMantissa = (std::uint64_t{1} << (kDoubleFractionBits - 24)) - 1;
    const int exponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF) - 1023;
    float result;
    if (error == 0 && InShortRange(exponent) && (bits & kBeyondMantissa) == 0 &&
        ShortValueViaText(
            (bits >> 63) != 0, exponent,
            ((bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1)) | (std::uint64_t{1} << kDoubleFractionBits)) >>
                (kDoubleFractionBits - 24),
            result)) {
        return result;
    }
    return FloatViaDecimalText((static_cast<long double>(a) + static_cast<long double>(b)) * 0.5L);
}

float FloatViaDecimalText(long double value) {
    const ExtendedBits parts = SplitExtended(value);
    const int exponent = parts.biasedExponent - kExtendedBias;
    constexpr std::uint64_t kBeyondMantissa = (std::uint64_t{1} << (64 - 25)) - 1;
    if (InShortRange(exponent) && (parts.significand & kBeyondMantissa) == 0) {
        float result;
        if (ShortValueViaText(parts.negative, exponent, parts.significand >> (64 - 25), result)) return result;
        return FloatViaDecimalTextExact(value);
    }

    if (!std::isfinite(value)) return FloatViaDecimalTextExact(value);
    const float nearest = static_cast<float>(value);
    // A float keeps its value through 15 digits; -0 included.
    if (static_cast<long double>(nearest) == value) return nearest;

    const long double magnitude = std::fabs(value);
    const float candidate = std::fabs(nearest);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(candidate);

    // The rounding boundaries on either side of the candidate; both distances
    // below are exact.
    float lower;
    float upper;
    long double lowerBoundary;
    long double upperBoundary;
    if (bits == kInfinityBits) {
        lower = FLT_MAX;
        upper = candidate;
        lowerBoundary = static_cast<long double>(FLT_MAX) + 0x1p103L;
        upperBoundary = std::numeric_limits<long double>::infinity();
    } else {
        // Below zero the next float is -2^-149; beyond the largest float, 2^128.
        lower = bits == 0 ? -std::bit_cast<float>(1) : std::bit_cast<float>(bits - 1);
        upper = std::bit_cast<float>(bits + 1);
        const long double upperValue = bits == kLargestFloatBits ? 0x1p128L : static_cast<long double>(upper);
        lowerBoundary = (static_cast<long double>(lower) + candidate) * 0.5L;
        upperBoundary = (static_cast<long double>(candidate) + upperValue) * 0.5L;
    }
    const long double belowDistance = magnitude - lowerBoundary;
    const long double aboveDistance = upperBoundary - magnitude;

    // Half a unit of the 15th digit is at most 5e-15 * magnitude.
    const long double textError = magnitude * 0x1p-47L;
    float result;
    if (belowDistance > textError && aboveDistance > textError) {
        result = candidate;
    } else if (belowDistance != 0 && aboveDistance != 0) {
        return FloatViaDecimalTextExact(value);
    } else {
        const float low = belowDistance == 0 ? lower : candidate;
        const float high = belowDistance == 0 ? candidate : upper;
        if (!HalfwayViaText(magnitude, low, high, candidate, result)) return FloatViaDecimalTextExact(value);
    }
    return value < 0 ? -result : result;
}
