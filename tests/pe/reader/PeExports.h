#pragma once

#include "tests/pe/reader/PeImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pe {

struct Export {
    std::uint32_t ordinal;
    std::string name;  // empty for an export by ordinal only
    std::uint32_t rva;
    bool forwarded;  // rva then names a forwarder string, not code
};

// Every used slot of the export address table, in ordinal order; none when the
// image has no export directory.
std::vector<Export> readExports(const PeImage& image);

}  // namespace pe
