#include "tests/pe/reader/PeResources.h"

#include "tests/pe/reader/PeError.h"

#include <optional>

namespace pe {

namespace {

constexpr std::uint32_t kSubdirectory = 0x80000000;  // in an entry's target
constexpr std::uint32_t kNamedEntry = 0x80000000;    // in an entry's id

struct Entry {
    std::uint32_t id;      // a numeric id, or a name offset with kNamedEntry set
    std::uint32_t target;  // a directory or data entry offset, with kSubdirectory for a directory
};

// The entries of the directory at offset (relative to the resource section).
// The tree is walked to its fixed depth of three, so a corrupt offset that
// points back up cannot make the walk loop.
std::vector<Entry> entries(const PeImage& image, std::uint32_t root, std::uint32_t offset, std::string_view level) {
    const Bytes file = image.file();
    const std::string what = "resource " + std::string(level) + " directory";
    const std::size_t at = image.offsetOf(root + offset, what);
    const std::size_t count =
        std::size_t{file.u16(at + 12, what)} + file.u16(at + 14, what);  // named, then numbered entries
    file.slice(at + 16, 8 * count, what);
    std::vector<Entry> result;
    for (std::size_t i = 0; i < count; ++i)
        result.push_back({file.u32(at + 16 + 8 * i, what), file.u32(at + 20 + 8 * i, what)});
    return result;
}

std::optional<std::uint32_t> subdirectory(const std::vector<Entry>& list, std::uint16_t id, std::string_view level) {
    for (const Entry& e : list) {
        if (e.id != id) continue;
        if (!(e.target & kSubdirectory))
            throw Error("resource " + std::string(level) + " " + std::to_string(id) + " is data, not a directory");
        return e.target & ~kSubdirectory;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Resource> findResources(const PeImage& image, std::uint16_t type, std::uint16_t id) {
    const DataDirectory dir = image.directory(Directory::Resource);
    if (!dir.present()) return {};
    const auto types = subdirectory(entries(image, dir.rva, 0, "root"), type, "type");
    if (!types) return {};
    const auto languages = subdirectory(entries(image, dir.rva, *types, "type"), id, "id");
    if (!languages) return {};

    const Bytes file = image.file();
    std::vector<Resource> found;
    for (const Entry& e : entries(image, dir.rva, *languages, "language")) {
        if (e.target & kSubdirectory)
            throw Error("resource language entry of " + std::to_string(type) + "/" + std::to_string(id) +
                        " is a directory, not data");
        if (e.id & kNamedEntry)
            throw Error("resource language entry of " + std::to_string(type) + "/" + std::to_string(id) +
                        " has a name, not a language id");
        const std::size_t at = image.offsetOf(dir.rva + e.target, "resource data entry");
        const std::uint32_t rva = file.u32(at, "resource data address");
        const std::uint32_t size = file.u32(at + 4, "resource data size");
        const std::size_t data = image.offsetOf(rva, "resource data");
        found.push_back({static_cast<std::uint16_t>(e.id), file.slice(data, size, "resource data")});
    }
    return found;
}

}  // namespace pe
