// PLY, text and binary. The text form is read here, because assimp's parser
// rounds some floats to a neighbour of the nearest; the binary forms go
// through assimp (AssimpMesh). Both forms are written here: each vertex is
// one position with, when the mesh has them, one texture coordinate (s, t),
// so a position whose corners differ in texture coordinate is written once
// for each, and reading welds them back into one.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "host/scene/MeshData.h"

// True for a PLY header of a binary form, which assimp reads; every other
// file is read as text, and refused with its line when it is no PLY.
bool IsBinaryPly(std::string_view bytes);

// The vertex element's x, y, z and s/t, u/v or texture_u/texture_v; the face
// element's vertex_indices (or vertex_index) list. Other elements and
// properties are read past. Throws FormatError.
vornhost::MeshData ReadTextPly(std::string_view text, const std::string& name);

void WritePly(std::ostream& out, const vornhost::MeshData& mesh, bool binary);
