// Meshes in the formats other than OBJ, read and written by format: the one
// entry of the command into this folder.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "formats/MeshFormat.h"
#include "host/scene/MeshData.h"

// bytes is the whole file, path where it came from ("-": standard input),
// name what messages call it. PLY and STL are read in either form, whichever
// of the two names chose them. Throws FormatError.
vornhost::MeshData ReadForeignMesh(MeshFormat format, std::string_view bytes, const std::string& path,
                                   const std::string& name);

// Throws std::invalid_argument for OBJ, which the OBJ writer writes.
void WriteForeignMesh(std::ostream& out, MeshFormat format, const vornhost::MeshData& mesh);
