// The mesh of the command's input file, with what the result keeps of the
// file beside it, and the warnings about what it leaves out.
#pragma once

#include <optional>
#include <string>

#include "formats/MeshFormat.h"
#include "host/scene/MeshData.h"
#include "obj/CarriedObj.h"
#include "parallel/WorkerPool.h"

class WorkerPool;

struct InputMesh {
    vornhost::MeshData mesh;
    CarriedObj carried;
};

// None when Ctrl-C ended the reading; the text and the parsed document are
// gone before this returns. The format is the one given, or else the one of
// the input's extension (OtherFormats); with workers, an OBJ text is read on
// all of them. Throws ObjError or FormatError for bad input and
// std::runtime_error for a file that cannot be read or has no faces.
std::optional<InputMesh> ReadInputMesh(const std::string& input, bool quiet,
                                       std::optional<MeshFormat> format = std::nullopt, WorkerPool* workers = nullptr);

// "vornsh: warning: TEXT" on standard error, unless quiet.
void Warn(bool quiet, const std::string& text);
