#include "obj/ObjFloat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars reports underflow and overflow alike as out of range. The two lie
// more than 80 decimal orders apart, so the order of the leading digit tells
// them apart. digits is the text from_chars took, without its sign.
bool BelowOne(std::string_view digits) {
    std::int64_t leadOrder = 0;  // power of ten of the first nonzero digit
    bool seenNonzero = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < digits.size() && (IsDigit(digits[i]) || digits[i] == '.'); ++i) {
        const char c = digits[i];
        if (c == '.') {
            afterPoint = true;
        } else if (!seenNonzero && c != '0') {
            seenNonzero = true;
            if (afterPoint) --leadOrder;
        } else if (seenNonzero ? !afterPoint : afterPoint) {
            leadOrder += afterPoint ? -1 : 1;
        }
    }
    std::int64_t exponent = 0;
    if (i < digits.size()) {  // 'e' or 'E', then an optional sign and digits
        ++i;
        const bool negative = i < digits.size() && digits[i] == '-';
        if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) ++i;
        for (; i < digits.size() && exponent < 1'000'000'000; ++i) exponent = exponent * 10 + (digits[i] - '0');
        if (negative) exponent = -exponent;
    }
    return leadOrder + exponent < 0;
}

}  // namespace

ObjFloatParse ParseObjFloat(std::string_view text, float& value) {
    if (text.size() > 1 && text[0] == '+' && (IsDigit(text[1]) || text[1] == '.')) text.remove_prefix(1);
    const char* const first = text.data();
    const char* const last = first + text.size();
    float parsed = 0;
    const std::from_chars_result result = std::from_chars(first, last, parsed);
    if (result.ptr != last || result.ec == std::errc::invalid_argument) return ObjFloatParse::Malformed;
    const bool negative = text[0] == '-';
    if (result.ec == std::errc::result_out_of_range) {
        if (!BelowOne(text.substr(negative ? 1 : 0))) return ObjFloatParse::NotFinite;
        parsed = negative ? -0.0f : 0.0f;
    }
    if (!std::isfinite(parsed)) return ObjFloatParse::NotFinite;
    value = parsed;
    return ObjFloatParse::Ok;
}

char* FormatObjFloat(char* out, float value) { return std::to_chars(out, out + kObjFloatMaxChars, value).ptr; }
