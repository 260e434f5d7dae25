#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pe {

// Everything the reader rejects: an unreadable file, a truncated or malformed
// image. The message says what was being read.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Offsets and addresses in messages, as 0x1f4.
std::string hex(std::uint64_t value);

}  // namespace pe
