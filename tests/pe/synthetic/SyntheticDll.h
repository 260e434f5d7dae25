#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pe::test {

// A small PE32 i386 DLL assembled in memory, with just the parts the reader
// decodes, laid out as a linker would: headers, then .text, .rdata (exports
// and imports) and .rsrc sections.
struct SyntheticDll {
    struct Export {
        std::string name;  // empty: exported by ordinal only
        std::uint32_t ordinal;
        std::string forwarder;  // non-empty: forwarded, e.g. "OTHER.Function"
    };
    std::vector<Export> exports;
    std::vector<std::string> imports;
    std::map<std::uint16_t, std::u16string> strings;
    std::map<std::uint16_t, std::vector<std::uint8_t>> bitmaps;  // id to DIB bytes

    struct Image {
        std::vector<std::uint8_t> bytes;
        // File offsets of the directories, for tests that corrupt them.
        std::size_t exportDirectory;
        std::size_t importDirectory;
        std::size_t resourceDirectory;
    };
    Image build() const;
};

// File offsets fixed by the layout.
inline constexpr std::size_t kPeHeaderOffset = 0x40;
inline constexpr std::size_t kCoffHeaderOffset = kPeHeaderOffset + 4;
inline constexpr std::size_t kOptionalHeaderOffset = kCoffHeaderOffset + 20;

// A BITMAPINFOHEADER with its palette (a full one up to 8 bits per pixel) and
// zeroed pixels.
std::vector<std::uint8_t> dib(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel);

}  // namespace pe::test
