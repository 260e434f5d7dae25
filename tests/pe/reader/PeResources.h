#pragma once

#include "tests/pe/reader/PeImage.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pe {

inline constexpr std::uint16_t kResourceBitmap = 2;  // RT_BITMAP
inline constexpr std::uint16_t kResourceString = 6;  // RT_STRING

struct Resource {
    std::uint16_t language;
    std::span<const std::uint8_t> data;  // into the image's bytes
};

// Every language version of the resource of numeric type and id, in directory
// order; none when the image holds no such resource.
std::vector<Resource> findResources(const PeImage& image, std::uint16_t type, std::uint16_t id);

}  // namespace pe
