/*
 * Decodes the fixed header fields, rejects impossible dimensions, fills in an implied palette size
 * and then adds up header, palette and pixels to compare them with the resource. The palette count
 * has to be settled before that sum, since a stored zero can stand for a full palette.
 */
#include "tests/pe/reader/DibHeader.h"

#include "tests/pe/reader/Bytes.h"
#include "tests/pe/reader/PeError.h"

#include <cstdlib>

namespace pe {

namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;

}  // namespace

DibHeader readDibHeader(std::span<const std::uint8_t> resource) {
    const Bytes bytes(resource);
    const std::uint32_t headerSize = bytes.u32(0, "bitmap header size");
    // Later header versions are longer but begin with the same 40 bytes, so only shorter ones are
    // refused.
    if (headerSize < kInfoHeaderSize)
        throw Error("bitmap header of " + std::to_string(headerSize) + " bytes is not a BITMAPINFOHEADER");
    bytes.slice(0, headerSize, "bitmap header");

    DibHeader dib{bytes.i32(4, "bitmap width"), bytes.i32(8, "bitmap height"), bytes.u16(14, "bitmap bit count"),
                  bytes.u32(16, "bitmap compression"), bytes.u32(32, "bitmap colours used")};
    // INT32_MIN has no positive counterpart, so std::abs below could not represent it.
    if (dib.width <= 0 || dib.height == 0 || dib.height == INT32_MIN)
        throw Error("bitmap of " + std::to_string(dib.width) + " x " + std::to_string(dib.height) + " pixels");
    const std::uint32_t fullPalette = dib.bitsPerPixel <= 8 ? 1u << dib.bitsPerPixel : 0;
    if (dib.paletteEntries == 0)
        dib.paletteEntries = fullPalette;
    else if (dib.bitsPerPixel <= 8 && dib.paletteEntries > fullPalette)
        throw Error("bitmap of " + std::to_string(dib.bitsPerPixel) + " bits per pixel with " +
                    std::to_string(dib.paletteEntries) + " palette entries");

    const std::uint64_t palette = std::uint64_t{4} * dib.paletteEntries;
    // Rows are padded to 32 bits: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 * 4 = 12 bytes.
    const std::uint64_t stride =
        (std::uint64_t{dib.bitsPerPixel} * static_cast<std::uint32_t>(dib.width) + 31) / 32 * 4;
    // Dimensions do not give the size of compressed pixels, so those count as zero.
    const std::uint64_t pixels = dib.compression == kUncompressed ? stride * std::abs(dib.height) : 0;
    if (headerSize + palette + pixels > resource.size())
        throw Error("bitmap of " + std::to_string(dib.width) + " x " + std::to_string(dib.height) + " at " +
                    std::to_string(dib.bitsPerPixel) + " bits needs " + std::to_string(headerSize + palette + pixels) +
                    " bytes, the resource has " + std::to_string(resource.size()));
    return dib;
}

}  // namespace pe
