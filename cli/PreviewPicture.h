// The picture that `vornsh melt --preview` writes: the source mesh and the
// result side by side, seen from the same camera, so the melt's shrinking and
// rounding show at a glance.
#pragma once

#include <string>

#include "host/scene/MeshData.h"

// path "-" writes the PNG to standard output. Throws std::runtime_error when
// the PNG cannot be written.
void WritePreviewPicture(const std::string& path, const vornhost::MeshData& source, const vornhost::MeshData& result);
