// What this program keeps of an OBJ file: the polygon mesh, the names of its
// materials, objects and groups, and the material libraries it names, which
// are carried through unread; and what the reader left behind, for warnings. Coordinates are 32-bit floats, kept and
// written to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ObjPosition {
    float x, y, z;
};

struct ObjTextureCoordinate {
    float u, v;
};

struct ObjCorner {
    std::int32_t vertex;  // index into positions, from 0
    std::int32_t uv;      // index into uvs, from 0; ignored when there are none
    friend bool operator==(const ObjCorner&, const ObjCorner&) = default;
};

struct ObjFace {
    std::vector<ObjCorner> corners;  // winding order
    std::uint16_t material = 0;      // index into materials
    friend bool operator==(const ObjFace&, const ObjFace&) = default;
};

// The material of faces before the first usemtl, and of faces whose number
// lies outside the material table.
inline constexpr char kObjDefaultMaterial[] = "Default";

// An o or g statement, kept where it stands among the faces.
struct ObjNameStatement {
    std::string keyword;    // "o" or "g"
    std::string names;      // the text after the keyword, as written
    std::size_t firstFace;  // the number of faces before it
    friend bool operator==(const ObjNameStatement&, const ObjNameStatement&) = default;
};

// Statements of one kind that carry no polygons and were passed over.
struct ObjSkippedStatements {
    std::string keyword;
    std::size_t count;
    friend bool operator==(const ObjSkippedStatements&, const ObjSkippedStatements&) = default;
};

struct ObjDocument {
    // The text after each mtllib keyword, in file order.
    std::vector<std::string> materialLibraries;
    std::vector<ObjPosition> positions;
    std::vector<ObjTextureCoordinate> uvs;  // empty: no texture coordinates
    std::vector<ObjFace> faces;
    std::vector<std::string> materials;  // names; empty: no usemtl
    // Material 0 is the default of faces before the first usemtl: the writer
    // names it only after another material was used.
    bool leadingDefaultMaterial = false;
    std::vector<ObjNameStatement> names;

    // Read and not kept.
    std::vector<ObjSkippedStatements> skipped;  // in order of first appearance
    std::size_t normals = 0;                    // vn statements
    bool smoothingGroups = false;               // an s statement other than "off" or 0
};
