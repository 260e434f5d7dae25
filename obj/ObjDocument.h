// What this program keeps of an OBJ file: the polygon mesh, the names of its
// materials and the material libraries it names, which are carried through
// unread. Coordinates are 32-bit floats, kept and written to the bit.
#pragma once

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

struct ObjDocument {
    // The text after each mtllib keyword, in file order.
    std::vector<std::string> materialLibraries;
    std::vector<ObjPosition> positions;
    std::vector<ObjTextureCoordinate> uvs;  // empty: no texture coordinates
    std::vector<ObjFace> faces;
    std::vector<std::string> materials;  // names; empty: no usemtl
};
