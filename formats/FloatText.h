// Floats as the text formats write them: the shortest text that reads back
// to the same bits, as the OBJ writer writes them.
#pragma once

#include <string>

#include "obj/ObjFloat.h"

inline void AppendFloat(std::string& line, float value) {
    char number[kObjFloatMaxChars];
    line.append(number, FormatObjFloat(number, value));
}
