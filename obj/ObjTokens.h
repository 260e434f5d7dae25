// The blank-separated tokens of an OBJ statement.
#pragma once

#include <cstddef>
#include <string_view>

// '\n' is not a blank here; '\r' is, so CRLF line ends leave nothing behind in a token.
inline bool IsObjBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

inline std::string_view TrimObjBlanks(std::string_view text) {
    while (!text.empty() && IsObjBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsObjBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first blank-separated token of text.
inline std::string_view NextObjToken(std::string_view& text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsObjBlank(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < text.size() && !IsObjBlank(text[end])) ++end;
    // Empty once only blanks remain, which is how a caller sees the end. From "  v 1" the token is
    // "v" and text becomes " 1".
    const std::string_view token = text.substr(begin, end - begin);
    text.remove_prefix(end);
    return token;
}
