#include "tests/pe/reader/PeImports.h"

#include "tests/pe/reader/PeError.h"

namespace pe {

std::vector<std::string> readImportedDlls(const PeImage& image) {
    const DataDirectory dir = image.directory(Directory::Import);
    if (!dir.present()) return {};
    const Bytes file = image.file();
    std::vector<std::string> dlls;
    // Descriptors of 20 bytes each, ended by one that is all zero. Each is
    // mapped afresh: the table may run across section boundaries.
    for (std::uint64_t rva = dir.rva;; rva += 20) {
        if (rva > UINT32_MAX) throw Error("import directory has no terminating descriptor");
        const std::size_t at = image.offsetOf(static_cast<std::uint32_t>(rva), "import descriptor");
        const std::uint32_t name = file.u32(at + 12, "import descriptor name");
        const std::uint32_t thunks = file.u32(at + 16, "import descriptor address table");
        if (name == 0 && thunks == 0) return dlls;
        if (name == 0) throw Error("import descriptor at address " + hex(rva) + " names no DLL");
        dlls.push_back(image.cStringAt(name, "imported DLL name"));
    }
}

}  // namespace pe
