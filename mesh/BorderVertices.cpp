/*
 * Marks the vertices at both ends of every edge that only one face uses. Build lists each face
 * side as an edge and face pair, sorts the list so that equal edges lie together, then checks
 * whether each run names a single face. Vertex indices must lie within vertexCount, as they index
 * border_ unchecked.
 */
#include "mesh/BorderVertices.h"

#include <algorithm>

void BorderVertices::Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount) {
    border_.assign(vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0, 0);
    sides_.clear();
    for (int32_t f = 0; f < faceCount; ++f) {
        const FaceRecord* face = faces[f];
        const int n = face->cornerCount;
        for (int c = 0; c < n; ++c) {
            const auto a = static_cast<uint32_t>(face->corners[c].vertexIndex);
            const auto b = static_cast<uint32_t>(face->corners[c + 1 == n ? 0 : c + 1].vertexIndex);
            if (a == b) continue;
            // Smaller index in the high half: 7 to 3 and 3 to 7 both give 3 << 32 | 7.
            const uint64_t edge = a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
            sides_.emplace_back(edge, f);
        }
    }
    // Sorted, a face that runs along an edge twice counts once.
    std::sort(sides_.begin(), sides_.end());
    for (std::size_t i = 0; i < sides_.size();) {
        const uint64_t edge = sides_[i].first;
        std::size_t j = i + 1;
        bool oneFace = true;
        for (; j < sides_.size() && sides_[j].first == edge; ++j) {
            if (sides_[j].second != sides_[i].second) oneFace = false;
        }
        if (oneFace) {
            border_[edge >> 32] = 1;
            border_[edge & 0xFFFFFFFFu] = 1;
        }
        i = j;
    }
}

void BorderVertices::Release() noexcept {
    // Swapping with a temporary frees the storage, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(border_);
    std::vector<std::pair<uint64_t, int32_t>>().swap(sides_);
}
