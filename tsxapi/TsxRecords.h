// The mesh records that the host and its extensions exchange. They are the wire
// format of the 32-bit host: on i686 every offset below is fixed. A 64-bit build
// keeps the field order and the widths of the non-pointer fields.
#pragma once

#include <cstddef>
#include <cstdint>

struct Vec3f {
    float x;
    float y;
    float z;
};

struct UV2f {
    float u;
    float v;
};

struct CornerRecord {
    int32_t vertexIndex;
    int32_t uvIndex;
    int32_t adjacentFace;  // filled by the host's face adjacency; -1 on an open border
    int32_t spare;
};

// The extension's view of a face: the host allocates it and may keep fields of its
// own behind materialIndex; the reserved bytes belong to the host.
struct FaceRecord {
    int16_t cornerCount;
    uint16_t reserved0;
    CornerRecord* corners;
    uint8_t reserved1[8];
    uint8_t auxBytes[3];
    uint8_t reserved2;
    uint16_t materialIndex;
};

// Opaque to extensions: they copy it from one polyhedron to another.
struct VertexTransform {
    float m[12];
};

struct AxesPosition {
    float x;
    float y;
    float z;
};

static_assert(sizeof(Vec3f) == 12 && sizeof(UV2f) == 8 && sizeof(CornerRecord) == 16);
static_assert(sizeof(VertexTransform) == 48 && sizeof(AxesPosition) == 12);
static_assert(offsetof(FaceRecord, cornerCount) == 0);
static_assert(offsetof(FaceRecord, corners) == sizeof(void*));

#if defined(__i386__) || defined(_M_IX86)
static_assert(offsetof(FaceRecord, corners) == 4);
static_assert(offsetof(FaceRecord, reserved1) == 8);
static_assert(offsetof(FaceRecord, auxBytes) == 16);
static_assert(offsetof(FaceRecord, materialIndex) == 20);
static_assert(sizeof(FaceRecord*) == 4);
#endif
