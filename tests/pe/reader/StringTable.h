#pragma once

#include "tests/pe/reader/PeImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pe {

// Entry index (0 to 15) of a string-table block: sixteen UTF-16 strings, each
// preceded by its length in 16-bit units. Throws when the block is shorter
// than its lengths say.
std::u16string stringInBlock(std::span<const std::uint8_t> block, unsigned index);

// String id of the image's string table, from the first language of its
// block (ids n live in block n / 16 + 1). None when the block is missing or
// the entry is empty, which the resource compiler writes for an absent id.
std::optional<std::u16string> findString(const PeImage& image, std::uint16_t id);

}  // namespace pe
