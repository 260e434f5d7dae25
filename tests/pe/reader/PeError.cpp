/*
 * Formats a value for messages as lower-case hexadecimal with an 0x prefix.
 */
#include "tests/pe/reader/PeError.h"

#include <cstdio>

namespace pe {

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace pe
