/*
 * Parses the headers once, in the constructor, and answers address lookups from the stored result.
 * The constructor follows a chain: the DOS header locates the PE signature, the COFF header behind
 * it gives the optional header's size, and the section table starts where that header ends. Later,
 * cStringAt asks offsetOf for a position, and offsetOf asks sectionOf for addresses past the
 * headers, so both depend on sections_ and sizeOfHeaders_ being filled.
 */
#include "tests/pe/reader/PeImage.h"

#include "tests/pe/reader/PeError.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pe {

namespace {

constexpr std::uint16_t kDosMagic = 0x5a4d;  // "MZ"
constexpr std::uint32_t kPeMagic = 0x4550;   // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::size_t kSectionHeaderSize = 40;

}  // namespace

PeImage::PeImage(std::vector<std::uint8_t> contents) : data_(std::move(contents)) {
    const Bytes bytes = file();
    if (bytes.u16(0, "DOS header signature") != kDosMagic)
        throw Error("not a PE image: the file does not start with \"MZ\"");
    const std::size_t pe = bytes.u32(0x3c, "offset of the PE header");
    if (bytes.u32(pe, "PE signature") != kPeMagic)
        throw Error("not a PE image: no \"PE\" signature at offset " + hex(pe));

    const std::size_t coff = pe + 4;
    machine_ = bytes.u16(coff, "COFF machine");
    const std::uint16_t sectionCount = bytes.u16(coff + 2, "COFF section count");
    const std::uint16_t optionalSize = bytes.u16(coff + 16, "COFF optional header size");
    characteristics_ = bytes.u16(coff + 18, "COFF characteristics");

    const std::size_t optional = coff + 20;
    bytes.slice(optional, optionalSize, "optional header");
    magic_ = bytes.u16(optional, "optional header magic");
    if (magic_ != kPe32Magic && magic_ != kPe32PlusMagic) throw Error("unknown optional header magic " + hex(magic_));
    // The directory table sits where the two formats differ in width.
    const std::size_t countField = magic_ == kPe32Magic ? 92 : 108;
    // The minimum is 96 bytes for PE32 and 112 for PE32+, which also covers the field at offset 60
    // read next.
    if (optionalSize < countField + 4)
        throw Error("optional header of " + std::to_string(optionalSize) + " bytes is too small");
    sizeOfHeaders_ = bytes.u32(optional + 60, "size of headers");
    const std::uint32_t directoryCount = bytes.u32(optional + countField, "data directory count");
    // A count above sixteen is capped, not rejected. In PE32 sixteen entries end at 96 + 8 * 16 =
    // 224 bytes.
    for (std::size_t i = 0; i < directoryCount && i < 16; ++i) {
        const std::size_t at = countField + 4 + 8 * i;
        if (at + 8 > optionalSize)
            throw Error("data directory " + std::to_string(i) + " lies beyond the optional header");
        directories_.push_back(
            {bytes.u32(optional + at, "data directory address"), bytes.u32(optional + at + 4, "data directory size")});
    }

    // The stored size places the table, so optional headers of unusual length still work.
    const std::size_t table = optional + optionalSize;
    bytes.slice(table, sectionCount * kSectionHeaderSize, "section table");
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = table + i * kSectionHeaderSize;
        const auto name = bytes.slice(at, 8, "section name");
        // Short names are padded with zeros, but one of eight characters has no terminator, so the
        // search stops at the field's end.
        sections_.push_back({std::string(name.begin(), std::find(name.begin(), name.end(), 0)),
                             bytes.u32(at + 12, "section address"), bytes.u32(at + 8, "section virtual size"),
                             bytes.u32(at + 20, "section file offset"), bytes.u32(at + 16, "section file size"),
                             bytes.u32(at + 36, "section characteristics")});
    }
}

PeImage PeImage::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open " + path.string());
    std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reaching the end of the file does not set badbit; a failed read does.
    if (in.bad()) throw Error("cannot read " + path.string());
    return PeImage(std::move(data));
}

DataDirectory PeImage::directory(Directory which) const {
    // A directory the header does not list comes back with rva 0, for which present() is false.
    const auto index = static_cast<std::size_t>(which);
    return index < directories_.size() ? directories_[index] : DataDirectory{};
}

const Section* PeImage::sectionOf(std::uint32_t rva) const {
    for (const Section& s : sections_) {
        // Raw data beyond the virtual size is file alignment padding, not mapped.
        const std::uint32_t backed = s.virtualSize ? std::min(s.rawSize, s.virtualSize) : s.rawSize;
        // With virtual size 0x10 and raw size 0x200, a section at 0x1000 matches 0x1000 to 0x100f
        // only.
        if (rva >= s.virtualAddress && rva - s.virtualAddress < backed) return &s;
    }
    return nullptr;
}

std::size_t PeImage::offsetOf(std::uint32_t rva, std::string_view what) const {
    // Headers are mapped at their file offsets, so an address among them is its own offset.
    std::size_t offset = rva;
    if (rva >= sizeOfHeaders_) {
        const Section* section = sectionOf(rva);
        if (!section)
            throw Error(std::string(what) + " at address " + hex(rva) + " is not backed by any section's file data");
        offset = std::size_t{section->rawOffset} + (rva - section->virtualAddress);
    }
    // Only the first byte is checked, as the length is unknown here; callers must bound the rest.
    file().slice(offset, 1, what);
    return offset;
}

std::string PeImage::cStringAt(std::uint32_t rva, std::string_view what) const {
    return file().cString(offsetOf(rva, what), what);
}

}  // namespace pe
