// The OBJ statements that carry no polygons and that the reader passes over,
// counted by kind.
#pragma once

#include <string_view>

struct ObjSkippedKind {
    std::string_view keyword;
    std::string_view what;  // plural
};

// None for a keyword that is not passed over.
const ObjSkippedKind* FindObjSkippedKind(std::string_view keyword);
