/*
 * Checks the rounding of long double values to a 40-bit significand and the step size of that
 * grid. A table pins down single cases: ties away from zero, carries, and underflow to positive
 * zero. Another test expects EOverflow for magnitudes that reach 2^127 after rounding and for
 * infinities and NaN. Random values near ties are then compared with a second implementation
 * written here, and a last table checks the grid step for given keys.
 */
#include "mesh/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "bridge/Exception.h"
#include "tests/support/TestName.h"

namespace {

struct RoundingCase {
    const char* name;
    long double value;
    long double expected;
};

// gtest finds this overload by the argument's type and prints the case name in place of the raw
// bytes.
void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.name; }

// The 6-byte grid at 1 is 2^-39, so 2^-40 is half a step.
const RoundingCase kRoundingCases[] = {
    {"one is exact", 1.0L, 1.0L},
    {"negative integer is exact", -3.0L, -3.0L},
    {"largest value is exact", 0x1.fffffffffep126L, 0x1.fffffffffep126L},
    {"smallest value is exact", 0x1p-128L, 0x1p-128L},
    {"tie goes away from zero", 0x1.0000000001p0L, 0x1.0000000002p0L},
    {"negative tie goes away from zero", -0x1.0000000001p0L, -0x1.0000000002p0L},
    {"tie above an odd last bit", 0x1.0000000003p0L, 0x1.0000000004p0L},
    {"just below a tie rounds down", 0x1.0000000000fffffep0L, 1.0L},
    {"just above a tie rounds up", 0x1.0000000001000002p0L, 0x1.0000000002p0L},
    {"carry raises the exponent", 0x1.ffffffffffp0L, 2.0L},
    {"wide value keeps its first 40 bits", 0x1.23456789abcdef12p100L, 0x1.23456789acp100L},
    {"rounding up reaches the smallest value", 0x1.ffffffffffp-129L, 0x1p-128L},
    {"just under the smallest value is zero", 0x1.fffffffffep-129L, 0.0L},
    {"half the smallest value is zero", 0x1p-129L, 0.0L},
    {"negative underflow is positive zero", -0x1p-130L, 0.0L},
    {"negative zero is positive zero", -0.0L, 0.0L},
    {"extended denormal is zero", 0x1p-16400L, 0.0L},
};

class Real48Rounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(Real48Rounding, RoundsToFortyBitsWithTiesAwayFromZero) {
    const RoundingCase& c = GetParam();
    const long double rounded = RoundToReal48(c.value);
    EXPECT_EQ(rounded, c.expected);
    // Zero and negative zero compare equal, so the sign needs its own check to prove that
    // underflow gives positive zero.
    EXPECT_EQ(std::signbit(rounded), std::signbit(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, Real48Rounding, testing::ValuesIn(kRoundingCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

TEST(Real48Overflow, MagnitudesFromTwoToThe127AndNonFiniteValuesThrow) {
    const long double values[] = {
        0x1p127L,
        -0x1p127L,
        0x1.ffffffffffp126L,  // rounds up to 2^127
        0x1p200L,
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    for (long double value : values) {
        SCOPED_TRACE(static_cast<double>(value));
        try {
            RoundToReal48(value);
            ADD_FAILURE() << "no overflow";
        } catch (const EOverflow& error) {
            EXPECT_EQ(error.Message(), "Floating point overflow");
        }
    }
}

// An independent rounding through frexpl/ldexpl and a truncated fraction.
long double ReferenceReal48(long double value) {
    // frexp gives a fraction in [0.5, 1), so scaling by 2^40 leaves the 40 kept bits as the whole
    // part. For 1.0 the fraction is 0.5 and the exponent 1; whole is 2^39, and 2^39 * 2^(1 - 40)
    // is 1 again.
    if (value == 0.0L) return 0.0L;
    int exponent;
    const long double fraction = std::frexp(std::fabs(value), &exponent);
    const long double scaled = std::ldexp(fraction, 40);  // [2^39, 2^40)
    long double whole = std::trunc(scaled);
    if (scaled - whole >= 0.5L) whole += 1.0L;
    const long double magnitude = std::ldexp(whole, exponent - 40);
    // Compared after rounding, because a value just under 2^-128 may round up to it and must then
    // be kept.
    if (magnitude < 0x1p-128L) return 0.0L;
    return value < 0 ? -magnitude : magnitude;
}

TEST(Real48RandomRounding, AgreesWithAnIndependentRoundingAroundEveryTie) {
    // The fixed seed makes each run draw the same values, so a failure can be repeated.
    std::mt19937_64 random(48);
    // The 24 dropped bits: exact ties, one off either side, and anything.
    const std::uint64_t tails[] = {0x800000, 0x7FFFFF, 0x800001, 0xFFFFFF, 0};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t tail = i % 6 < 5 ? tails[i % 6] : random() & 0xFFFFFF;
        // Setting the top bit normalises the 64-bit significand, and clearing the low 24 bits
        // leaves 40 to keep and room for the tail.
        const std::uint64_t significand = (random() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0xFFFFFF};
        // The low end reaches below 2^-128 to cover underflow. At the top, a value with exponent
        // 125 rounds to at most 2^126, so no draw overflows.
        const int exponent = static_cast<int>(random() % 257) - 131;  // [-131, 125]
        long double value = std::ldexp(static_cast<long double>(significand | tail), exponent - 63);
        if (random() & 1) value = -value;
        ASSERT_EQ(RoundToReal48(value), ReferenceReal48(value)) << std::hexfloat << value;
    }
}

struct ResolutionCase {
    long double key;
    long double resolution;
};

// For a non-zero key with 2^e <= |key| < 2^(e+1) the step is 2^(e-39): 1000 lies between 2^9 and
// 2^10, which gives 2^-30. Zero has no exponent and takes the smallest positive value, 2^-128.
const ResolutionCase kResolutionCases[] = {
    {0.0L, 0x1p-128L},        {1.0L, 0x1p-39L},
    {1.5L, 0x1p-39L},         {-1000.0L, 0x1p-30L},
    {0x1p19L, 0x1p-20L},      {1000000.0L, 0x1p-20L},  // x around 1
    {100000005.0L, 0x1p-13L},                          // x around 100
    {0x1p-128L, 0x1p-167L},   {0x1.fffffffffep126L, 0x1p87L},
};

TEST(Real48Resolution, IsTheGridStepAtTheKeysExponent) {
    for (const ResolutionCase& c : kResolutionCases) {
        SCOPED_TRACE(static_cast<double>(c.key));
        EXPECT_EQ(Real48Resolution(c.key), c.resolution);
    }
}

}  // namespace
