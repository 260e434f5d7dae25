// Element numbers as OBJ text: the face lines are most of a file's bytes,
// so each number is written two digits at a time in 32-bit arithmetic.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Room for the widest: a sign and ten digits.
inline constexpr int kObjIndexMaxChars = 11;

namespace obj_index_text {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                 100000, 1000000, 10000000, 100000000, 1000000000};

// log10 from the bit width (1233 / 4096 is just above log10(2)), corrected
// by one comparison. n | 1 has n's digits and gives 0 its one.
inline int DigitsOf(std::uint32_t n) {
    n |= 1;
    const int guess = (std::bit_width(n) * 1233) >> 12;
    return guess + (n >= kPowersOfTen[guess] ? 1 : 0);
}

}  // namespace obj_index_text

// Writes the decimal text of number at at and returns its end. The writer's
// numbers are int32 values plus one: their magnitudes fit 32 bits.
inline char* PutObjNumber(char* at, std::int64_t number) {
    using namespace obj_index_text;
    if (number < 0) {
        *at++ = '-';
        number = -number;
    }
    auto n = static_cast<std::uint32_t>(number);
    char* const end = at + DigitsOf(n);
    char* p = end;
    while (n >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
        n /= 100;
    }
    if (n >= 10) {
        std::memcpy(p - 2, kDigitPairs + 2 * n, 2);
    } else {
        p[-1] = static_cast<char>('0' + n);
    }
    return end;
}
