/*
 * Joins the three export tables into one list. The tables are located and bounds-checked first,
 * then the names are collected by address slot, and a last pass over the slots pairs each used
 * address with its name. The slot index links the tables; the ordinal base is added only for the
 * result.
 */
#include "tests/pe/reader/PeExports.h"

#include "tests/pe/reader/PeError.h"

namespace pe {

namespace {

// Checks that a table of count entries of the given width lies in the file
// before it is walked, so that a corrupt count fails at once.
std::size_t tableOffset(const PeImage& image, std::uint32_t rva, std::uint64_t count, unsigned width,
                        std::string_view what) {
    // An empty table may have no valid address, so it is not mapped; the zero returned is not read
    // through, because the caller's loop does not run.
    if (count == 0) return 0;
    const std::size_t offset = image.offsetOf(rva, what);
    const Bytes file = image.file();
    if (count * width > file.size())
        throw Error(std::string(what) + " of " + std::to_string(count) + " entries is larger than the file");
    file.slice(offset, static_cast<std::size_t>(count * width), what);
    return offset;
}

}  // namespace

std::vector<Export> readExports(const PeImage& image) {
    const DataDirectory dir = image.directory(Directory::Export);
    if (!dir.present()) return {};
    const Bytes file = image.file();
    const std::size_t at = image.offsetOf(dir.rva, "export directory");
    file.slice(at, 40, "export directory");
    const std::uint32_t base = file.u32(at + 16, "export ordinal base");
    const std::uint32_t functionCount = file.u32(at + 20, "export address count");
    const std::uint32_t nameCount = file.u32(at + 24, "export name count");
    const std::size_t functions =
        tableOffset(image, file.u32(at + 28, "export address table"), functionCount, 4, "export address table");
    const std::size_t names =
        tableOffset(image, file.u32(at + 32, "export name table"), nameCount, 4, "export name table");
    const std::size_t nameOrdinals =
        tableOffset(image, file.u32(at + 36, "export ordinal table"), nameCount, 2, "export ordinal table");

    // tableOffset has already bounded functionCount by the file size, which keeps this allocation
    // in proportion.
    std::vector<std::string> nameOf(functionCount);
    for (std::size_t i = 0; i < nameCount; ++i) {
        // The table holds slot indexes, not ordinals: with base 5, index 2 means ordinal 7.
        const std::uint16_t index = file.u16(nameOrdinals + 2 * i, "export ordinal table entry");
        if (index >= functionCount)
            throw Error("export name " + std::to_string(i) + " refers to address slot " + std::to_string(index) +
                        " of " + std::to_string(functionCount));
        // When several names share a slot, the last one read replaces the others.
        nameOf[index] = image.cStringAt(file.u32(names + 4 * i, "export name table entry"), "export name");
    }

    std::vector<Export> exports;
    for (std::size_t i = 0; i < functionCount; ++i) {
        const std::uint32_t rva = file.u32(functions + 4 * i, "export address table entry");
        if (rva == 0) continue;  // an unused ordinal
        // Subtracting after the first comparison avoids a wrapping rva + size.
        const bool forwarded = rva >= dir.rva && rva - dir.rva < dir.size;
        exports.push_back({base + static_cast<std::uint32_t>(i), std::move(nameOf[i]), rva, forwarded});
    }
    return exports;
}

}  // namespace pe
