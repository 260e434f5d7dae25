// OFF: a header word, the counts, one vertex a line, one polygon a line. It
// has no texture coordinates or materials; per-vertex and per-face colours and
// normals (COFF, NOFF, CNOFF) are read past. Assimp reads OFF numbers through
// a parser that rounds some floats wrongly, and writes no OFF at all, so this
// format is read and written here.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "host/scene/MeshData.h"

// Polygons stay as they are; bit-identical positions are one vertex. Throws
// FormatError.
vornhost::MeshData ReadOff(std::string_view text, const std::string& name);

// Every position, in order, each number the shortest text of its float.
void WriteOff(std::ostream& out, const vornhost::MeshData& mesh);
