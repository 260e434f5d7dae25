// The command's input and output in the formats other than OBJ, on the
// builds that have them (native); the Windows build reads and writes OBJ
// only, and refuses the others by name.
#pragma once

#include <optional>
#include <string>

#include "formats/MeshFormat.h"
#include "host/scene/MeshData.h"

bool OtherFormatsBuiltIn();

// The format given, or else the one the path's extension names; OBJ on a
// build without the others, and for "-".
MeshFormat ChosenFormat(const std::string& path, std::optional<MeshFormat> given);

// format is not OBJ. None when Ctrl-C ended the reading. Throws FormatError
// for bad input, std::runtime_error for a file that cannot be read or a
// format this build lacks.
std::optional<vornhost::MeshData> ReadOtherFormat(const std::string& input, MeshFormat format);

// Returns the errno of a failed write, or 0; format is not OBJ. Warns first,
// unless quiet, of texture coordinates and materials the format cannot hold.
int WriteOtherFormat(int fd, MeshFormat format, const vornhost::MeshData& mesh, bool quiet);

// What this build reads and writes, for --help.
std::string FormatsHelp();
