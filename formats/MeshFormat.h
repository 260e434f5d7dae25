// The mesh file formats the command knows by name and extension. The table is
// the same on every build; which of them a build reads and writes is
// ForeignFormatsBuiltIn's answer.
#pragma once

#include <optional>
#include <span>
#include <string_view>

enum class MeshFormat { Obj, Ply, PlyBinary, Stl, StlBinary, Off, Gltf, Glb };

struct MeshFormatEntry {
    MeshFormat format;
    std::string_view name;       // for --format
    std::string_view extension;  // lower case, with the dot; empty: chosen by name only
    std::string_view title;      // for help and messages
};

std::span<const MeshFormatEntry> MeshFormats();

std::optional<MeshFormat> MeshFormatNamed(std::string_view name);

// By the extension, in any letter case; OBJ for "-" and for every other name,
// as the command always read them. .ply and .stl give the text forms.
MeshFormat MeshFormatOfPath(std::string_view path);

std::string_view MeshFormatTitle(MeshFormat format);

// "obj, ply, ply-binary, ...", for messages.
std::string_view MeshFormatNameList();
