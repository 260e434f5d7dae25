// Reads the polygon mesh of an OBJ file.
//
// Kept: v (x y z; a fourth w or a trailing r g b colour is checked and
// dropped), vt (u, optional v; an optional w is checked and dropped), f in every
// index form (v, v/vt, v/vt/vn, v//vn, an empty vt or vn being none; negative
// indices count back from the latest element), usemtl (an empty name is the
// default material), mtllib, o and g. Counted and dropped: vn, s. Skipped and
// counted by kind: the statements of points, lines and free-form geometry (p, l,
// curv, surf, ...). Accepted: a UTF-8 byte-order mark, a backslash at the end
// of a line continuing the statement, blank lines and comments ('#' to the end
// of the line). Anything else is an error; a file that looks like another
// format is refused as such before its first line is read.
//
// Materials are numbered from 0 in order of first use; faces before the first
// usemtl take the default material, which is then number 0. A file without
// usemtl gives an empty material table. The texture coordinates become the
// mesh's uv array only when some face uses them; faces without vt in such a
// mesh take texture coordinate 0.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "obj/ObjDocument.h"
#include "obj/ObjError.h"

class WorkerPool;

// Throws ObjError naming sourceName and the line for the first malformed line,
// index out of range or zero, non-finite coordinate, face that mixes corners
// with and without texture coordinates, face of more than 32767 corners, or
// material beyond the 65536th; at line 1 for text of another format. The
// fragments it quotes have their non-printable bytes escaped.
//
// With workers, pieces of the text are read in parallel; the document and the
// error are those of a reading by one thread.
ObjDocument ParseObj(std::string_view text, std::string_view sourceName, WorkerPool* workers = nullptr);

// The same in pieces of about pieceBytes (at least 1) each, however small.
ObjDocument ParseObjInPieces(std::string_view text, std::string_view sourceName, WorkerPool& workers,
                             std::size_t pieceBytes);

// "skipped 12 line elements (l)".
std::string DescribeSkipped(const ObjSkippedStatements& skipped);
