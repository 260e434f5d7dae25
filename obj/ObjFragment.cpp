/*
 * Makes a quoted excerpt of input for a message. Shortening comes before escaping, so the limit
 * counts input bytes: 40 unprintable ones show as 160 characters.
 */
#include "obj/ObjFragment.h"

#include <cstddef>

namespace {

constexpr std::size_t kMaxShown = 40;

}  // namespace

std::string ShownFragment(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const bool shortened = text.size() > kMaxShown;
    if (shortened) text = text.substr(0, kMaxShown);
    std::string shown(1, '\'');
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            shown.push_back(ch);
        } else {
            // The high half comes first: a tab, byte 9, becomes \x09.
            shown.append("\\x").append(1, kHex[byte >> 4]).append(1, kHex[byte & 0xf]);
        }
    }
    shown.push_back('\'');
    if (shortened) shown.append("...");
    return shown;
}
