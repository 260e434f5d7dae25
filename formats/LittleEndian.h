// Numbers appended as little-endian bytes, for the binary formats on any host.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

inline void AppendUint32(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xff);
}

inline void AppendUint16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

inline void AppendFloatBits(std::string& bytes, float value) {
    AppendUint32(bytes, std::bit_cast<std::uint32_t>(value));
}
