/*
 * Packs the bits of each texture coordinate that a corner names into one 64-bit key, u in the high
 * half, and counts the distinct keys; coordinates that no corner names don't count.
 */
#include "analysis/DistinctUVs.h"

#include <bit>
#include <cstdint>
#include <unordered_set>

std::size_t DistinctUVs(const vornhost::MeshData& mesh) {
    if (mesh.uvs.empty()) return 0;
    std::unordered_set<std::uint64_t> pairs;
    for (const vornhost::MeshFace& face : mesh.faces) {
        for (const vornhost::MeshCorner& corner : face.corners) {
            const UV2f& t = mesh.uvs[static_cast<std::size_t>(corner.uv)];
            pairs.insert(std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v));
        }
    }
    return pairs.size();
}
