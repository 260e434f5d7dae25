#include <stdexcept>

#include "cli/OtherFormats.h"

namespace {

[[noreturn]] void Refuse(MeshFormat format) {
    throw std::runtime_error("this build reads and writes OBJ only, not " + std::string(MeshFormatTitle(format)));
}

}  // namespace

bool OtherFormatsBuiltIn() { return false; }

// The extension chooses nothing here: a file of another format named for it is
// refused by the OBJ reader, which says what the file looks like.
MeshFormat ChosenFormat(const std::string&, std::optional<MeshFormat> given) { return given.value_or(MeshFormat::Obj); }

std::optional<vornhost::MeshData> ReadOtherFormat(const std::string&, MeshFormat format) { Refuse(format); }

int WriteOtherFormat(int, MeshFormat format, const vornhost::MeshData&, bool) { Refuse(format); }

std::string FormatsHelp() {
    return R"(Formats: this build reads and writes OBJ only, whatever the file's name;
--format and --output-format accept obj alone. The Linux build also reads
and writes PLY, STL, OFF and glTF.

)";
}
