#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pe {

// Bounds-checked little-endian reads from a byte range. Every read names what
// it reads, so that a short or corrupt file fails with a useful pe::Error.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t size() const { return data_.size(); }

    std::uint16_t u16(std::size_t offset, std::string_view what) const;
    std::uint32_t u32(std::size_t offset, std::string_view what) const;
    std::int32_t i32(std::size_t offset, std::string_view what) const;
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t length, std::string_view what) const;
    // A zero-terminated string; the terminator must lie inside the range.
    std::string cString(std::size_t offset, std::string_view what) const;

private:
    void require(std::size_t offset, std::size_t length, std::string_view what) const;

    std::span<const std::uint8_t> data_;
};

}  // namespace pe
