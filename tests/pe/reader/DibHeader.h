#pragma once

#include <cstdint>
#include <span>

namespace pe {

// The BITMAPINFOHEADER that starts a bitmap resource (which, unlike a .bmp
// file, has no file header).
struct DibHeader {
    std::int32_t width;
    std::int32_t height;  // negative for a top-down bitmap
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;  // 0 = BI_RGB
    std::uint32_t paletteEntries;
};

// Decodes the header and checks that the palette and, for uncompressed
// bitmaps, every row of pixels fit into the resource.
DibHeader readDibHeader(std::span<const std::uint8_t> resource);

}  // namespace pe
