// Decimal text of 32-bit floats: nearest on the way in, shortest and bit-exact
// on the way out.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "obj/ObjFloat.h"

namespace {

// Checks the reading and writing of float text against fixed bit patterns and against each other.
// A table takes ParseObjFloat through accepted, non-finite and malformed texts. The writing tests
// go through Format, which makes a string from the buffer that FormatObjFloat fills and the length
// it returns. One of them feeds that string back to ParseObjFloat, so a failure there can come
// from either direction; the other compares it with literal texts.
std::string Format(float value) {
    char text[kObjFloatMaxChars];
    // The returned count sets the string's length, so the buffer needs no terminating zero. The
    // call has filled the buffer before the constructor copies from it.
    return std::string(text, FormatObjFloat(text, value));
}

// One text and what reading it must give. The bits of a rejected text are not compared, so those
// rows just hold 0.
struct ParseCase {
    const char* text;
    ObjFloatParse status;
    std::uint32_t bits;  // expected when status is Ok
    // GoogleTest finds this by argument-dependent lookup when it prints a parameter. The quotes
    // keep the empty text visible in a failure message.
    friend void PrintTo(const ParseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class ParseObjFloatTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseObjFloatTest, GivesTheNearestFloatOrTheReason) {
    const ParseCase& c = GetParam();
    // No text in the table reads as 42, so the value shows whether the parser wrote to it.
    float value = 42.0f;
    ASSERT_EQ(ParseObjFloat(c.text, value), c.status);
    if (c.status == ObjFloatParse::Ok) {
        // Compared as bits because -0.0f == 0.0f is true, which would hide a lost sign in rows
        // such as "-0" and "-1e-50".
        EXPECT_EQ(std::bit_cast<std::uint32_t>(value), c.bits) << value;
    } else {
        EXPECT_EQ(value, 42.0f) << "a rejected text leaves the value alone";
    }
}

// This is 2^-149, about 1.4013e-45. Half of it is about 7.006e-46, so 7.1e-46 rounds up to it
// while 7e-46 rounds down to zero.
constexpr std::uint32_t kMinSubnormal = 0x00000001;
constexpr std::uint32_t kNegativeZero = 0x80000000;
// About 3.40282347e38. Texts round to it up to the midpoint between it and 2^128, about
// 3.402823568e38, so 3.40282356e38 still fits and 3.40282357e38 is not finite.
constexpr std::uint32_t kFloatMax = 0x7F7FFFFF;

// The exponent alone decides neither overflow nor underflow: 0.0000000001e50 is 1e40 and too
// large, while 100000e-50 is 1e-45 and still a subnormal. 16777217 lies midway between 16777216
// and 16777218, and the tie goes to the even significand.
INSTANTIATE_TEST_SUITE_P(Texts, ParseObjFloatTest,
                         testing::ValuesIn(std::vector<ParseCase>{
                             {"0", ObjFloatParse::Ok, 0},
                             {"-0", ObjFloatParse::Ok, kNegativeZero},
                             {"-0.000", ObjFloatParse::Ok, kNegativeZero},
                             {"1.5E+3", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(1500.0f)},
                             {"+1.5", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(1.5f)},
                             {"+.5", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(0.5f)},
                             {"5.", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(5.0f)},
                             {"0.1", ObjFloatParse::Ok, 0x3DCCCCCD},
                             {"16777217", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(16777216.0f)},  // tie to even
                             {"16777219", ObjFloatParse::Ok, std::bit_cast<std::uint32_t>(16777220.0f)},
                             {"3.4028235e38", ObjFloatParse::Ok, kFloatMax},
                             {"3.40282356e38", ObjFloatParse::Ok, kFloatMax},  // just below the overflow threshold
                             {"1e-45", ObjFloatParse::Ok, kMinSubnormal},
                             {"7.1e-46", ObjFloatParse::Ok, kMinSubnormal},  // above half the smallest subnormal
                             {"100000e-50", ObjFloatParse::Ok, kMinSubnormal},
                             // Underflow rounds to a zero of the text's sign.
                             {"1e-50", ObjFloatParse::Ok, 0},
                             {"-1e-50", ObjFloatParse::Ok, kNegativeZero},
                             {"7e-46", ObjFloatParse::Ok, 0},
                             {"123456789e-60", ObjFloatParse::Ok, 0},
                             {"0.00000000000000000001e-30", ObjFloatParse::Ok, 0},
                             {"-1e-99999999999999", ObjFloatParse::Ok, kNegativeZero},
                             // Overflow and the named non-finite values.
                             {"3.40282357e38", ObjFloatParse::NotFinite, 0},
                             {"1e39", ObjFloatParse::NotFinite, 0},
                             {"-1e39", ObjFloatParse::NotFinite, 0},
                             {"0.0000000001e50", ObjFloatParse::NotFinite, 0},
                             {"1e99999999999999", ObjFloatParse::NotFinite, 0},
                             {"inf", ObjFloatParse::NotFinite, 0},
                             {"-infinity", ObjFloatParse::NotFinite, 0},
                             {"nan", ObjFloatParse::NotFinite, 0},
                             // Not numbers, or not only a number.
                             {"", ObjFloatParse::Malformed, 0},
                             {"+", ObjFloatParse::Malformed, 0},
                             {"-", ObjFloatParse::Malformed, 0},
                             {"+-1", ObjFloatParse::Malformed, 0},
                             {"++1", ObjFloatParse::Malformed, 0},
                             {"+nan", ObjFloatParse::Malformed, 0},
                             {"1e", ObjFloatParse::Malformed, 0},
                             {"e5", ObjFloatParse::Malformed, 0},
                             {"0x10", ObjFloatParse::Malformed, 0},
                             {"1,5", ObjFloatParse::Malformed, 0},
                             {"1.5f", ObjFloatParse::Malformed, 0},
                             {"1 2", ObjFloatParse::Malformed, 0},
                         }));

// The shortest text reads back to the very same bits, in every class of float.
TEST(FormatObjFloatTest, ShortestTextReadsBackBitExact) {
    // Picked by hand because the stride of the sweep can step over the exact borders between
    // classes, such as 0x007FFFFF and 0x00800000.
    std::vector<std::uint32_t> patterns = {
        0x00000000, 0x80000000,                                      // zeros
        0x00000001, 0x80000001, 0x00000002, 0x007FFFFF,              // subnormals
        0x00400000, 0x807FFFFF, 0x00800000, 0x80800000, 0x00800001,  // smallest normals
        0x3F800000, 0x3F800001, 0x3F7FFFFF, 0x3DCCCCCD,              // around 1, 0.1
        0x4B7FFFFF, 0x4B800000, 0x4B800001,                          // around 2^24
        0x7F7FFFFF, 0xFF7FFFFF, 0x7F000000,                          // largest
    };
    // A sweep across all finite patterns of both signs; the odd stride reaches
    // every exponent with varied fractions.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        // The counter has 64 bits so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one
        // would wrap around for ever. The sweep adds about 1.05 million patterns.
        patterns.push_back(static_cast<std::uint32_t>(bits));
    }

    for (const std::uint32_t bits : patterns) {
        const float value = std::bit_cast<float>(bits);
        // The sweep also meets infinities and NaNs, for which the reader returns no value to
        // compare.
        if (!std::isfinite(value)) continue;
        const std::string text = Format(value);
        float back = 0;
        ASSERT_EQ(ParseObjFloat(text, back), ObjFloatParse::Ok) << text;
        // Comparing bits also tells the two zeros apart. The assertion stops at the first
        // mismatch, so a general fault does not print a message for each pattern.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), bits) << text;
    }
}

TEST(FormatObjFloatTest, WritesSignedZeroAndPlainTexts) {
    EXPECT_EQ(Format(-0.0f), "-0");
    EXPECT_EQ(Format(0.0f), "0");
    EXPECT_EQ(Format(0.5f), "0.5");
    // 0.3333333 would read back as the neighbouring float, so eight digits are needed. Both
    // 0.33333333 and 0.33333334 read back correctly, and the one closer to the float is expected.
    EXPECT_EQ(Format(-1.0f / 3.0f), "-0.33333334");
    // One digit is enough although the value is nearer 1.4e-45, because no other float is closer
    // to 1e-45.
    EXPECT_EQ(Format(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(Format(std::numeric_limits<float>::max()), "3.4028235e+38");
}

}  // namespace
