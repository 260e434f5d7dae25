#include "mesh/DecimalText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "bridge/Exception.h"

namespace {

std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct TextCase {
    long double value;
    const char* text;
    float parsed;
};

void ExpectTextAndFloat(const TextCase& c) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecimalText(c.value), c.text);
    EXPECT_EQ(BitsOf(FloatViaDecimalTextExact(c.value)), BitsOf(c.parsed));
    EXPECT_EQ(BitsOf(FloatViaDecimalText(c.value)), BitsOf(c.parsed));
}

// Values with 16 significant digits, the last a 5: the 15-digit text is an
// exact decimal tie and goes to the even digit. Midpoints of two floats are
// such ties from 4096 to 8192 and from 10000 to 16384.
const TextCase kTies[] = {
    {0x1000001p-12L, "4.09600024414062e+03", 0x1p12f},
    {-0x1000001p-12L, "-4.09600024414062e+03", -0x1p12f},
    {0x1000003p-12L, "4.09600073242188e+03", 0x1.000004p12f},
    {-0x1000003p-12L, "-4.09600073242188e+03", -0x1.000004p12f},
    {0x1388801p-12L, "5.00050024414062e+03", 0x1.3888p12f},
    {0x1ffffffp-12L, "8.19199975585938e+03", 0x1p13f},
    {0x198f35dp-12L, "6.54321020507812e+03", 0x1.98f35cp12f},
    {0x1388001p-11L, "1.00000004882812e+04", 0x1.388p13f},
    {-0x181c801p-11L, "-1.23450004882812e+04", -0x1.81c8p13f},
    {0x15b38e3p-11L, "1.11111108398438e+04", 0x1.5b38e4p13f},
    {0x1ffffffp-11L, "1.63839995117188e+04", 0x1p14f},
    // Floats themselves: 2^-22 = 2.384185791015625e-07.
    {0x1p-22L, "2.38418579101562e-07", 0x1p-22f},
    {0x3p-22L, "7.15255737304688e-07", 0x3p-22f},
};

TEST(DecimalText, ExactTiesGoToTheEvenDigit) {
    for (const TextCase& c : kTies) ExpectTextAndFloat(c);
}

// Midpoints of two floats whose text lies within half a double's step of the
// midpoint. Parsing through a double would land on the midpoint and tie to
// even, to the other neighbour than the one given here.
const TextCase kParsedWithoutDouble[] = {
    {0x1685391p-24L, "1.40752512216568e+00", 0x1.685392p0f},
    {0x16faf5bp-25L, "7.18134731054306e-01", 0x1.6faf5ap-1f},
    {0x12df4f5p-21L, "9.43615198135376e+00", 0x1.2df4f6p3f},
    {0x11977b7p-36L, "2.68428455456160e-04", 0x1.1977b6p-12f},
    {0x16133fbp-64L, "1.25482930253204e-12", 0x1.6133fap-40f},
    {0x3b5c27600000000p0L, "2.67333564960342e+17", 0x1.dae13ap57f},
};

TEST(DecimalText, ParsesTheDecimalStraightToTheNearestFloat) {
    for (const TextCase& c : kParsedWithoutDouble) ExpectTextAndFloat(c);
}

const TextCase kRanges[] = {
    {-0.0L, "-0.00000000000000e+00", -0.0f},
    {FLT_MAX, "3.40282346638529e+38", FLT_MAX},
    {FLT_TRUE_MIN, "1.40129846432482e-45", FLT_TRUE_MIN},
    {1e300L, "1.00000000000000e+300", INFINITY},
    {-1e39L, "-1.00000000000000e+39", -INFINITY},
    {1e-50L, "1.00000000000000e-50", 0.0f},
    {-1e-50L, "-1.00000000000000e-50", -0.0f},
    {0x1p-16400L, "1.28254056667789e-4937", 0.0f},
};

TEST(DecimalText, BeyondTheFloatRangeGivesInfinityOrZeroWithTheSign) {
    for (const TextCase& c : kRanges) ExpectTextAndFloat(c);
}

TEST(DecimalText, NonFiniteValuesAreNoNumber) {
    const struct {
        long double value;
        const char* message;
    } cases[] = {
        {std::numeric_limits<long double>::infinity(), "'INF' is not a valid floating point value"},
        {-std::numeric_limits<long double>::infinity(), "'-INF' is not a valid floating point value"},
        {std::numeric_limits<long double>::quiet_NaN(), "'NAN' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        for (float (*convert)(long double) : {FloatViaDecimalTextExact, FloatViaDecimalText}) {
            try {
                convert(c.value);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError& error) {
                EXPECT_EQ(error.Message(), c.message);
            }
        }
    }
}

}  // namespace
