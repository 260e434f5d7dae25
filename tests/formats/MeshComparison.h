// Meshes compared as the formats must keep them: positions by their bits,
// corners by position, texture coordinates by the bits at each corner.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "host/scene/MeshData.h"

namespace formatstest {

inline std::vector<std::uint32_t> PositionBits(const vornhost::MeshData& mesh) {
    std::vector<std::uint32_t> bits;
    for (const Vec3f& p : mesh.positions) {
        for (const float value : {p.x, p.y, p.z}) bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    return bits;
}

inline std::vector<std::vector<std::int32_t>> FaceVertices(const vornhost::MeshData& mesh) {
    std::vector<std::vector<std::int32_t>> faces;
    for (const vornhost::MeshFace& face : mesh.faces) {
        std::vector<std::int32_t>& corners = faces.emplace_back();
        for (const vornhost::MeshCorner& corner : face.corners) corners.push_back(corner.vertex);
    }
    return faces;
}

// The bits of u and v at every corner, face by face.
inline std::vector<std::uint32_t> CornerUvBits(const vornhost::MeshData& mesh) {
    std::vector<std::uint32_t> bits;
    for (const vornhost::MeshFace& face : mesh.faces) {
        for (const vornhost::MeshCorner& corner : face.corners) {
            const UV2f& uv = mesh.uvs.at(static_cast<std::size_t>(corner.uv));
            bits.push_back(std::bit_cast<std::uint32_t>(uv.u));
            bits.push_back(std::bit_cast<std::uint32_t>(uv.v));
        }
    }
    return bits;
}

inline std::vector<std::uint16_t> FaceMaterials(const vornhost::MeshData& mesh) {
    std::vector<std::uint16_t> materials;
    for (const vornhost::MeshFace& face : mesh.faces) materials.push_back(face.material);
    return materials;
}

// Each polygon as the fan from its first corner, as STL and glTF hold it.
inline vornhost::MeshData AsFans(const vornhost::MeshData& mesh) {
    vornhost::MeshData fans = mesh;
    fans.faces.clear();
    for (const vornhost::MeshFace& face : mesh.faces) {
        for (std::size_t c = 2; c < face.corners.size(); ++c) {
            fans.faces.push_back({{face.corners[0], face.corners[c - 1], face.corners[c]}, face.material});
        }
    }
    return fans;
}

}  // namespace formatstest
