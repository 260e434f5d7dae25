/*
 * Looks mesh formats up in one constant table, by name, by the extension of a path or by enum
 * value, with a linear scan that takes the first match. An unknown name gives nullopt, while a
 * path that matches no row falls back to OBJ.
 */
#include "formats/MeshFormat.h"

#include <array>
#include <cctype>
#include <string>

namespace {

// clang-format off
constexpr std::array<MeshFormatEntry, 8> kFormats{{
    {MeshFormat::Obj,       "obj",        ".obj",  "OBJ"},
    {MeshFormat::Ply,       "ply",        ".ply",  "PLY (text)"},
    {MeshFormat::PlyBinary, "ply-binary", "",      "PLY (binary)"},
    {MeshFormat::Stl,       "stl",        ".stl",  "STL (text)"},
    {MeshFormat::StlBinary, "stl-binary", "",      "STL (binary)"},
    {MeshFormat::Off,       "off",        ".off",  "OFF"},
    {MeshFormat::Gltf,      "gltf",       ".gltf", "glTF 2 (text)"},
    {MeshFormat::Glb,       "glb",        ".glb",  "glTF 2 (binary, GLB)"},
}};
// clang-format on

std::string LowerCase(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, which a plain char above 0x7f
    // can be, so the byte goes through unsigned char first.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

}  // namespace

std::span<const MeshFormatEntry> MeshFormats() { return kFormats; }

std::optional<MeshFormat> MeshFormatNamed(std::string_view name) {
    for (const MeshFormatEntry& entry : kFormats) {
        if (entry.name == name) return entry.format;
    }
    return std::nullopt;
}

MeshFormat MeshFormatOfPath(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a directory: in "v1.2/mesh" the dot is at 2 and the
    // slash at 4, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return MeshFormat::Obj;
    const std::string extension = LowerCase(path.substr(dot));
    for (const MeshFormatEntry& entry : kFormats) {
        if (!entry.extension.empty() && entry.extension == extension) return entry.format;
    }
    return MeshFormat::Obj;
}

std::string_view MeshFormatTitle(MeshFormat format) {
    for (const MeshFormatEntry& entry : kFormats) {
        if (entry.format == format) return entry.title;
    }
    return "OBJ";
}

// Kept by hand in table order: a new row in kFormats needs its name here too.
std::string_view MeshFormatNameList() { return "obj, ply, ply-binary, stl, stl-binary, off, gltf, glb"; }
