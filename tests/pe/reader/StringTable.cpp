/*
 * Looks up a string by turning its id into a block number and an entry index, then stepping over
 * the length-prefixed entries before it.
 */
#include "tests/pe/reader/StringTable.h"

#include "tests/pe/reader/PeError.h"
#include "tests/pe/reader/PeResources.h"

namespace pe {

std::u16string stringInBlock(std::span<const std::uint8_t> block, unsigned index) {
    if (index > 15) throw Error("string-table entry " + std::to_string(index) + " beyond the sixteen of a block");
    const Bytes bytes(block);
    std::size_t at = 0;
    // Entries have no offset table, so each is skipped by its length: "ab" takes 2 + 2 * 2 = 6
    // bytes.
    for (unsigned i = 0; i < index; ++i) at += 2 + 2 * std::size_t{bytes.u16(at, "string-table entry length")};
    const std::size_t length = bytes.u16(at, "string-table entry length");
    const auto text = bytes.slice(at + 2, 2 * length, "string-table entry text");
    std::u16string result;
    for (std::size_t i = 0; i < length; ++i)
        result.push_back(static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8));
    return result;
}

std::optional<std::u16string> findString(const PeImage& image, std::uint16_t id) {
    // Id 20 is entry 20 % 16 = 4 of block 20 / 16 + 1 = 2.
    const auto blocks = findResources(image, kResourceString, static_cast<std::uint16_t>(id / 16 + 1));
    if (blocks.empty()) return std::nullopt;
    std::u16string text = stringInBlock(blocks.front().data, id % 16);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace pe
