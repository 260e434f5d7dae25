/*
 * Packs the corners of a mesh's faces into per-block arrays and later compares faces against them,
 * block by block on the workers. Both sweeps cut the faces at the same fixed places, so block b
 * covers the same faces in each and needs no other block's data. Nothing matches until a Take has
 * run to its end.
 */
#include "mesh/CornerSnapshot.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr int64_t kFacesPerBlock = 65536;

// Rounds up: 65536 faces give 1 block, 65537 give 2, and a negative count gives 0.
int64_t BlockCount(int32_t faceCount) {
    return (std::max<int64_t>(faceCount, 0) + kFacesPerBlock - 1) / kFacesPerBlock;
}

// Without the unsigned cast a negative vertex index would sign-extend over the adjacent face's
// half.
uint64_t Packed(const CornerRecord& corner) {
    return uint64_t{static_cast<uint32_t>(corner.vertexIndex)} | uint64_t{static_cast<uint32_t>(corner.adjacentFace)}
                                                                     << 32;
}

}  // namespace

void CornerSnapshot::Take(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers) {
    // Cleared first, so that an exception on the way out leaves a snapshot that matches nothing.
    taken_ = false;
    faceCount_ = faceCount;
    const int64_t blocks = BlockCount(faceCount);
    blocks_.resize(static_cast<std::size_t>(blocks));
    ForEachChunk(workers, blocks, [&](int64_t b) {
        Block& block = blocks_[static_cast<std::size_t>(b)];
        const int64_t begin = b * kFacesPerBlock;
        const int64_t end = std::min<int64_t>(begin + kFacesPerBlock, faceCount);
        block.cornerCounts.clear();
        block.corners.clear();
        for (int64_t f = begin; f < end; ++f) {
            const FaceRecord* face = faces[f];
            block.cornerCounts.push_back(face->cornerCount);
            for (int c = 0; c < face->cornerCount; ++c) block.corners.push_back(Packed(face->corners[c]));
        }
    });
    taken_ = true;
}

bool CornerSnapshot::Matches(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers) const {
    if (!taken_ || faceCount != faceCount_) return false;
    if (faceCount > 0 && faces == nullptr) return false;
    std::atomic<bool> differs{false};
    ForEachChunk(workers, BlockCount(faceCount), [&](int64_t b) {
        const Block& block = blocks_[static_cast<std::size_t>(b)];
        const int64_t begin = b * kFacesPerBlock;
        const int64_t end = std::min<int64_t>(begin + kFacesPerBlock, faceCount);
        // Where face f's corners begin in the block: no starts are stored, so the counts are
        // summed along the way.
        std::size_t k = 0;
        for (int64_t f = begin; f < end; ++f) {
            const FaceRecord* face = faces[f];
            const int n = block.cornerCounts[static_cast<std::size_t>(f - begin)];
            bool same = face != nullptr && face->cornerCount == n && (n <= 0 || face->corners != nullptr);
            for (int c = 0; same && c < n; ++c) same = Packed(face->corners[c]) == block.corners[k + c];
            if (!same) {
                differs.store(true, std::memory_order_relaxed);
                return;
            }
            // Negative counts are stored as they came but have no corners, so they must not move k
            // back.
            if (n > 0) k += static_cast<std::size_t>(n);
            // Another block's mismatch settles it.
            if ((f & 1023) == 0 && differs.load(std::memory_order_relaxed)) return;
        }
    });
    return !differs.load();
}

void CornerSnapshot::Release() noexcept {
    taken_ = false;
    faceCount_ = 0;
    // Swapping with an empty vector frees the capacity, which clear() would keep.
    std::vector<Block>().swap(blocks_);
}
