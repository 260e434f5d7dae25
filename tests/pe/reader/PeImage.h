#pragma once

#include "tests/pe/reader/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

inline constexpr std::uint16_t kMachineI386 = 0x14c;
inline constexpr std::uint16_t kFileDll = 0x2000;                // COFF characteristics
inline constexpr std::uint32_t kSectionExecutable = 0x20000000;  // section characteristics

struct Section {
    std::string name;
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
    std::uint32_t characteristics;
};

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
    bool present() const { return rva != 0; }
};

enum class Directory : unsigned { Export = 0, Import = 1, Resource = 2 };

// The headers and section table of a PE/COFF image held in memory. Parsing
// them is done up front; the directories are decoded on request by the
// functions of the other reader files.
class PeImage {
public:
    explicit PeImage(std::vector<std::uint8_t> contents);
    static PeImage load(const std::filesystem::path& path);

    std::uint16_t machine() const { return machine_; }
    std::uint16_t characteristics() const { return characteristics_; }
    bool isPe32() const { return magic_ == 0x10b; }
    bool isDll() const { return (characteristics_ & kFileDll) != 0; }
    const std::vector<Section>& sections() const { return sections_; }
    DataDirectory directory(Directory which) const;

    Bytes file() const { return Bytes(data_); }
    // The section whose file-backed part holds rva, or none.
    const Section* sectionOf(std::uint32_t rva) const;
    // File offset of the byte at rva; throws when no file data backs it.
    std::size_t offsetOf(std::uint32_t rva, std::string_view what) const;
    std::string cStringAt(std::uint32_t rva, std::string_view what) const;

private:
    std::vector<std::uint8_t> data_;
    std::uint16_t machine_ = 0;
    std::uint16_t characteristics_ = 0;
    std::uint16_t magic_ = 0;
    std::uint32_t sizeOfHeaders_ = 0;
    std::vector<DataDirectory> directories_;
    std::vector<Section> sections_;
};

}  // namespace pe
