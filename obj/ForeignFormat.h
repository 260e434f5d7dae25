// Recognises the files people hand to an OBJ reader by mistake, so that the
// refusal can say what the file is instead of naming its first odd statement.
#pragma once

#include <optional>
#include <string_view>

// "binary STL", "ASCII STL", "PLY", "OFF", "glTF", "GLB (binary glTF)",
// "UTF-16 text" or "binary data"; none for text that may be OBJ.
std::optional<std::string_view> ForeignFormatName(std::string_view text);
