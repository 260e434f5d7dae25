// A polyhedron as plain values, for host programs that create objects from files
// or read them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/scene/Material.h"
#include "host/scene/Polyhedron.h"
#include "tsxapi/TsxRecords.h"

namespace vornhost {

struct MeshCorner {
    int32_t vertex;  // index into positions
    int32_t uv;      // index into uvs; ignored when there are none
    friend bool operator==(const MeshCorner&, const MeshCorner&) = default;
};

struct MeshFace {
    std::vector<MeshCorner> corners;  // winding order, at most 32767
    uint16_t material = 0;            // index into materials
    friend bool operator==(const MeshFace&, const MeshFace&) = default;
};

// Indices are stored as given: the host never reads the arrays through them.
struct MeshData {
    std::string name = "Polyhedron";
    std::vector<Vec3f> positions;
    std::vector<UV2f> uvs;  // empty: no texture-coordinate array
    std::vector<MeshFace> faces;
    std::vector<Material> materials;  // empty: no per-face materials yet
    VertexTransform transform = kIdentityTransform;
    AxesPosition axes{};
};

}  // namespace vornhost
