// 32-bit floats as OBJ files carry them in decimal: read to the nearest float,
// written as the shortest text that reads back to the same bits.
#pragma once

#include <cstddef>
#include <string_view>

enum class ObjFloatParse { Ok, Malformed, NotFinite };

// text is one whole token; a single leading '+' is accepted. Magnitudes below
// half the smallest subnormal give a zero of the text's sign. "inf", "nan" and
// magnitudes beyond the float range are NotFinite; value is then unchanged.
ObjFloatParse ParseObjFloat(std::string_view text, float& value);

// Enough for every shortest form, such as "-1.17549435e-38".
inline constexpr std::size_t kObjFloatMaxChars = 24;

// Writes the shortest text of value at out (room for kObjFloatMaxChars) and
// returns its end; negative zero is "-0".
char* FormatObjFloat(char* out, float value);
