/*
 * Cuts a text into lines and blank-separated words and turns words into numbers, throwing
 * FormatError when one does not parse. Next moves the cursor and counts the line; Float and
 * Integer leave both alone, so a failure names the line that Next read last. The words are views
 * into the caller's text, which must outlive them.
 */
#include "formats/TextLines.h"

#include <charconv>

#include "formats/FormatError.h"
#include "obj/ObjFloat.h"

namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v'; }

// A word as a message shows it: cut, and bytes that are not printable escaped.
std::string Quoted(std::string_view word) {
    std::string shown = "'";
    for (std::size_t i = 0; i < word.size() && i < 40; ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            shown += static_cast<char>(byte);
        } else {
            constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            // The high four bits pick the first digit and the low four the second: byte 0x1b is
            // shown as \x1b.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        }
    }
    return shown + (word.size() > 40 ? "...'" : "'");
}

}  // namespace

bool TextLines::Next(std::vector<std::string_view>& words, char commentMark) {
    while (at_ < text_.size()) {
        std::size_t end = text_.find('\n', at_);
        // A last line without a newline ends at the text's size, and the cursor stops there too.
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(at_, end - at_);
        at_ = end < text_.size() ? end + 1 : end;
        ++line_;
        if (commentMark != '\0') line = line.substr(0, line.find(commentMark));
        words.clear();
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && IsBlank(line[i])) ++i;
            std::size_t j = i;
            while (j < line.size() && !IsBlank(line[j])) ++j;
            // Trailing blanks leave i and j equal at the line's end, which must not add an empty
            // word.
            if (j > i) words.push_back(line.substr(i, j - i));
            i = j;
        }
        if (!words.empty()) return true;
    }
    return false;
}

float TextLines::Float(std::string_view word) const {
    float value = 0;
    switch (ParseObjFloat(word, value)) {
        case ObjFloatParse::Ok: return value;
        case ObjFloatParse::NotFinite: Fail("the number " + Quoted(word) + " is not a finite 32-bit float");
        case ObjFloatParse::Malformed: break;
    }
    Fail("expected a number, found " + Quoted(word));
}

std::int64_t TextLines::Integer(std::string_view word) const {
    std::int64_t value = 0;
    const char* const last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, value);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with end before last,
    // which the second test rejects.
    if (error != std::errc() || end != last) Fail("expected an integer, found " + Quoted(word));
    return value;
}

void TextLines::Fail(const std::string& message) const {
    throw FormatError(name_ + ":" + std::to_string(line_) + ": " + message);
}

void TextLines::FailAtEnd(const std::string& message) const { throw FormatError(name_ + ": " + message); }
