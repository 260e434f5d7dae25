// The vertices of formats that hold a texture coordinate per vertex (PLY,
// glTF): one for each distinct pair of position and texture-coordinate bits
// the corners use, numbered in order of first use.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/scene/MeshData.h"

class CornerVertices {
public:
    struct Vertex {
        Vec3f position;
        UV2f uv;
    };

    explicit CornerVertices(const vornhost::MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Add(const vornhost::MeshCorner& corner);
    const std::vector<Vertex>& vertices() const { return vertices_; }

private:
    struct Key {
        std::int32_t position;
        std::uint32_t u, v;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    const vornhost::MeshData& mesh_;
    std::vector<Vertex> vertices_;
    std::unordered_map<Key, std::uint32_t, KeyHash> numbers_;
};
