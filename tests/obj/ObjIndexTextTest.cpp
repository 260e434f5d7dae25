// Element numbers as text: every digit count and both sides of each power of
// ten give std::to_chars's text, for the whole range of int32 values plus one.
#include "obj/ObjIndexText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

TEST(PutObjNumberTest, WritesTheTextOfToChars) {
    std::vector<std::int64_t> numbers = {0, 1, -1, 2147483648, -2147483647, 4000000, 123456789};
    for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            numbers.push_back(near);
            numbers.push_back(-near);
        }
    }
    for (const std::int64_t number : numbers) {
        char expected[kObjIndexMaxChars + 1];
        char written[kObjIndexMaxChars + 1];
        const char* expectedEnd = std::to_chars(expected, expected + sizeof(expected), number).ptr;
        const char* writtenEnd = PutObjNumber(written, number);
        EXPECT_EQ(std::string_view(written, static_cast<std::size_t>(writtenEnd - written)),
                  std::string_view(expected, static_cast<std::size_t>(expectedEnd - expected)))
            << number;
    }
}

}  // namespace
