// The controls of the replacement host for host programs: set what the host
// reports, put objects into it and look at the scene. tsxapi.dll exports them
// undecorated with the host's calling convention; HostControlList.h documents each.
#pragma once

#include <cstdint>

#include "tsxapi/TsxApi.h"

// Type codes that vornhostCreateObject and vornhostMesh accept.
inline constexpr int vornhostTypePolyhedron = tsxTypePolyhedron;
inline constexpr int vornhostTypePolyhedronVariant = 0x100 | tsxTypePolyhedron;  // behaves as a polyhedron
inline constexpr int vornhostTypeCamera = 202;
inline constexpr int vornhostTypeLight = 203;
inline constexpr int vornhostTypeGroup = 204;

struct vornhostMaterial {
    char name[64];  // zero-terminated
    tsxColor color;
};

// A polyhedron as flat arrays. Corner k of the whole mesh belongs to the face
// whose corners it falls in when the faces' corner counts are laid end to end.
struct vornhostMesh {
    int typeCode;      // vornhostTypePolyhedron or the variant
    const char* name;  // null: "Polyhedron"
    int vertexCount;
    const Vec3f* vertices;
    int uvCount;  // 0: no texture-coordinate array
    const UV2f* uvs;
    int faceCount;
    const int32_t* cornerCounts;    // one per face, 0 to 32767
    const int32_t* cornerVertices;  // one per corner
    const int32_t* cornerUVs;       // one per corner; null: all 0
    const uint16_t* faceMaterials;  // one per face; null: all 0
    int materialCount;              // 0: no per-face materials yet
    const vornhostMaterial* materials;
};

using vornhostRedrawCallback = void(TSXAPI_CC*)(void* context);

#define VORNHOST_CONTROL(result, name, params) extern "C" result TSXAPI_CC name params;
#include "host/exports/HostControlList.h"
