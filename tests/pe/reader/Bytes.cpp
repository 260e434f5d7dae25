/*
 * Implements the reads so that each passes through require() before it touches the data. A failed
 * check throws an Error that carries the caller's description, the offset and the sizes.
 */
#include "tests/pe/reader/Bytes.h"

#include "tests/pe/reader/PeError.h"

#include <algorithm>

namespace pe {

void Bytes::require(std::size_t offset, std::size_t length, std::string_view what) const {
    // Testing the offset first keeps the subtraction from wrapping, and comparing with the
    // remainder avoids an overflow in offset + length. With 10 bytes, a read of 4 at offset 8
    // fails because only 2 remain.
    if (offset > data_.size() || length > data_.size() - offset)
        throw Error(std::string(what) + " (" + std::to_string(length) + " bytes at offset " + hex(offset) +
                    ") lies beyond the end of the data (" + std::to_string(data_.size()) + " bytes)");
}

std::uint16_t Bytes::u16(std::size_t offset, std::string_view what) const {
    require(offset, 2, what);
    return static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8);
}

std::uint32_t Bytes::u32(std::size_t offset, std::string_view what) const {
    require(offset, 4, what);
    return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data_[offset + 2]) << 16 | static_cast<std::uint32_t>(data_[offset + 3]) << 24;
}

std::int32_t Bytes::i32(std::size_t offset, std::string_view what) const {
    // Reinterprets the same 32 bits, so 0xffffffde becomes -34.
    return static_cast<std::int32_t>(u32(offset, what));
}

std::span<const std::uint8_t> Bytes::slice(std::size_t offset, std::size_t length, std::string_view what) const {
    require(offset, length, what);
    // A view of the same bytes, valid only as long as their owner.
    return data_.subspan(offset, length);
}

std::string Bytes::cString(std::size_t offset, std::string_view what) const {
    // Ensures that the offset is inside the data, as subspan() requires.
    require(offset, 1, what);
    const auto rest = data_.subspan(offset);
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (end == rest.end())
        throw Error(std::string(what) + " at offset " + hex(offset) +
                    " has no terminating zero before the end of the data");
    return {rest.begin(), end};
}

}  // namespace pe
