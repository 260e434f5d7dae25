// A piece of an OBJ file, cut where a statement begins, read on its own. Its
// elements go straight into the document, at the places that the counts of
// the pieces before give them, so indices resolve as in a reading of the
// whole. What depends on the material statements before it is kept as
// written, for the reader to settle in file order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "obj/ObjDocument.h"
#include "obj/ObjError.h"

struct ObjElementCounts {
    std::size_t positions = 0;
    std::size_t uvs = 0;
    std::size_t normals = 0;
    std::size_t faces = 0;
};

// A usemtl statement, placed among the faces of its piece.
struct ObjMaterialUse {
    std::size_t line;
    std::size_t facesBefore;  // in its piece
    std::string name;         // never empty: an empty name is the default's
};

struct ObjChunk {
    std::string_view text;
    std::size_t linesBefore = 0;
    ObjElementCounts before;  // the elements of the pieces before

    // What it holds: its elements and lines as counted (CountObjChunk) or as
    // read (ParseObjChunk, up to its error).
    ObjElementCounts elements;
    std::size_t lines = 0;

    std::vector<std::string> materialLibraries;
    std::vector<ObjNameStatement> names;  // faces numbered in the whole file
    std::vector<ObjSkippedStatements> skipped;
    std::vector<ObjMaterialUse> materialUses;
    bool smoothingGroups = false;
    bool anyFaceWithUV = false;
    std::optional<ObjError> error;  // the piece's first; its reading stopped there
};

// Counts the lines and the v, vt, vn and f statements of the piece, for the
// places of the pieces after it.
void CountObjChunk(ObjChunk& chunk);

// Reads the piece. presized: the document's arrays have room for the whole
// file and the piece writes its places; otherwise it appends. Faces are left
// with material 0.
void ParseObjChunk(ObjChunk& chunk, std::string_view sourceName, ObjDocument& document, bool presized);
