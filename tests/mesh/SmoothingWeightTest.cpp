/*
 * Compares SmoothingWeight for each whole tension from 0 to 100 with a reference that does both
 * roundings in 64-bit integers before anything becomes a floating-point value. A short table of
 * fixed weights then pins some results without relying on that reference. Comparisons are exact,
 * so a wrong last bit fails.
 */
#include "mesh/SmoothingWeight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

int BitLength(std::uint64_t value) {
    int length = 0;
    for (; value != 0; value >>= 1) ++length;
    return length;
}

// tension * 0.1 by integer arithmetic alone: 0.1 in extended precision is
// 0xCCCCCCCCCCCCCCCD * 2^-67; the exact product is rounded to 64 bits (ties
// to even) and then to 40 bits (ties away from zero).
long double ReferenceWeight(int tension) {
    const std::uint64_t tenth = 0xCCCCCCCCCCCCCCCDu;
    const auto t = static_cast<std::uint64_t>(tension);
    const std::uint64_t lowPart = (tenth & 0xFFFFFFFFu) * t;
    const std::uint64_t highPart = (tenth >> 32) * t;
    std::uint64_t low = lowPart + (highPart << 32);
    // A wrapped addition leaves low smaller than lowPart; that carry belongs in high.
    const std::uint64_t high = (highPart >> 32) + (low < lowPart ? 1 : 0);

    int scale = -67;
    const int extra = BitLength(high);
    // Tensions 0 and 1 leave high at zero; without this guard the shift by 64 - extra would be a
    // full word, which is undefined.
    if (extra > 0) {
        std::uint64_t kept = (low >> extra) | (high << (64 - extra));
        const std::uint64_t rest = low & ((std::uint64_t{1} << extra) - 1);
        const std::uint64_t half = std::uint64_t{1} << (extra - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        scale += extra;
        if (kept == 0) {  // carried out of 64 bits
            kept = std::uint64_t{1} << 63;
            ++scale;
        }
        low = kept;
    }
    const int dropped = BitLength(low) > 40 ? BitLength(low) - 40 : 0;
    std::uint64_t significand = low >> dropped;
    // The highest dropped bit alone decides, so ties go up. Tension 1 drops 24 bits: 0xCCCCCCCCCC
    // becomes 0xCCCCCCCCCD, at scale -43.
    if (dropped > 0 && ((low >> (dropped - 1)) & 1) != 0) ++significand;
    return std::ldexp(static_cast<long double>(significand), scale + dropped);
}

TEST(SmoothingWeight, IsTheExtendedProductHeldAsA6ByteReal) {
    for (int tension = 0; tension <= 100; ++tension) {
        SCOPED_TRACE(tension);
        EXPECT_EQ(SmoothingWeight(tension), ReferenceWeight(tension));
    }
}

TEST(SmoothingWeight, IsATenthOfTheTensionToFortyBits) {
    // Tension 3 rounds up and 7 down, so both directions are covered.
    const struct {
        int tension;
        long double weight;
    } cases[] = {
        {0, 0.0L},
        {1, 0xcccccccccdp-43L},
        {3, 0x4ccccccccdp-40L},  // 0.3000000000001819
        {7, 0xb333333333p-40L},  // 0.6999999999998181
        {10, 1.0L},
        {50, 5.0L},
        {100, 10.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tension);
        EXPECT_EQ(SmoothingWeight(c.tension), c.weight);
    }
}

}  // namespace
