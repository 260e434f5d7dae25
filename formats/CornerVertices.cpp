/*
 * Numbers vertices by looking up a corner's position number and coordinate bits in a hash map, so
 * that equal pairs share one vertex.
 */
#include "formats/CornerVertices.h"

#include <bit>

std::size_t CornerVertices::KeyHash::operator()(const Key& key) const {
    std::uint64_t bits = (std::uint64_t{key.u} << 32 | key.v) * 0x9E3779B97F4A7C15u;
    bits ^= (bits >> 29) ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.position)) * 0xBF58476D1CE4E5B9u);
    return static_cast<std::size_t>(bits ^ (bits >> 32));
}

std::uint32_t CornerVertices::Add(const vornhost::MeshCorner& corner) {
    UV2f uv{0, 0};
    // A coordinate number outside the list, such as -1, counts as (0, 0).
    if (corner.uv >= 0 && static_cast<std::size_t>(corner.uv) < mesh_.uvs.size()) uv = mesh_.uvs[corner.uv];
    const Key key{corner.vertex, std::bit_cast<std::uint32_t>(uv.u), std::bit_cast<std::uint32_t>(uv.v)};
    // The list's size is the next free number, so numbers are also indices into vertices().
    const auto [found, added] = numbers_.try_emplace(key, static_cast<std::uint32_t>(vertices_.size()));
    if (added) vertices_.push_back({mesh_.positions.at(static_cast<std::size_t>(corner.vertex)), uv});
    return found->second;
}
