// Writes a polygon mesh as OBJ text: the mtllib lines, then one v line per
// position in array order, the vt lines (none without a uv array), then the
// faces in array order, with v/vt corners, or v corners without a uv array.
// The o and g lines stand before the face they preceded. A usemtl line
// precedes every face whose material name differs from the previous face's;
// before the first face, the default material counts as the previous one when
// the document says its leading faces have it, or when it has no materials. A
// face without corners has no OBJ form and is left out. Every number is the
// shortest text that reads back to the same 32-bit float.
//
// Texture coordinates are shared by default: each distinct pair (compared by
// bits) is written once, in order of first use by the faces, and the corners
// index it. Unshared, the uv array is written as it is, one line per entry.
#pragma once

#include <cstddef>
#include <ostream>

#include "obj/ObjDocument.h"

class WorkerPool;

// OBJ has no form for infinities and NaNs: a mesh holding one is refused with
// std::invalid_argument before anything is written. Stream errors are left to
// the stream's state.
struct ObjWriteOptions {
    bool shareUVs = true;
};

// With workers, pieces of the text are formatted in parallel and written in
// order: the same bytes for every number of threads.
void WriteObj(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options = {},
              WorkerPool* workers = nullptr);

// The same in pieces of itemsPerPiece (at least 1) vertices, texture
// coordinates or faces each, however few.
void WriteObjInPieces(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options,
                      WorkerPool& workers, std::size_t itemsPerPiece);
