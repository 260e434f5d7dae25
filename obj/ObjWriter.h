// Writes a polygon mesh as OBJ text, its arrays exactly in their order: the
// mtllib lines, then one v line per position, one vt line per texture
// coordinate (none without a uv array), then the faces in array order, with
// v/vt corners, or v corners without a uv array. A usemtl line precedes every
// face whose material name differs from the previous face's; the first face
// counts the default material as the previous one, as the reader does. A face
// without corners has no OBJ form and is left out. Every number is the
// shortest text that reads back to the same 32-bit float.
#pragma once

#include <ostream>

#include "obj/ObjDocument.h"

// OBJ has no form for infinities and NaNs: a mesh holding one is refused with
// std::invalid_argument before anything is written. Stream errors are left to
// the stream's state.
void WriteObj(std::ostream& out, const ObjDocument& document);
