// STL, text and binary: triangles, each with its own three points, no
// texture coordinates or materials. The text form is read here (assimp's
// parser rounds some floats wrongly), the binary form through assimp; both
// are written here. Polygons of more than three corners are written as fans
// from their first corner, for STL holds triangles only.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "host/scene/MeshData.h"

// By the binary form's exact size, as a reader must tell them: a binary file
// may begin with "solid" too.
bool IsBinaryStlFile(std::string_view bytes);

// Bit-identical points become one vertex; a facet's loop of more than three
// points stays one polygon. Throws FormatError.
vornhost::MeshData ReadTextStl(std::string_view text, const std::string& name);

void WriteStl(std::ostream& out, const vornhost::MeshData& mesh, bool binary);
