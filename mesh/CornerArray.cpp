#include "mesh/CornerArray.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <new>

#include "mesh/BrokenFace.h"
#include "parallel/FillOnWorkers.h"
#include "parallel/PoolRanges.h"

namespace {

// A fixed run of faces, so that the work does not depend on the threads.
constexpr int64_t kFacesPerBlock = 65536;

int64_t BlockCount(int32_t faceCount) {
    return (std::max<int64_t>(faceCount, 0) + kFacesPerBlock - 1) / kFacesPerBlock;
}

ChunkRange FacesOfBlock(int32_t faceCount, int64_t b) {
    return {b * kFacesPerBlock, std::min<int64_t>((b + 1) * kFacesPerBlock, faceCount)};
}

uint64_t Packed(const CornerRecord& corner) {
    return uint64_t{static_cast<uint32_t>(corner.vertexIndex)} | uint64_t{static_cast<uint32_t>(corner.adjacentFace)}
                                                                     << 32;
}

constexpr int64_t kWhole = std::numeric_limits<int64_t>::max();

// A block's sweep stops at its first broken face, which another block's
// faces, or a fault the other sweep looks for, may precede: a plain scan up
// to the lowest one found throws for the first.
void ThrowFirstBrokenFace(FaceRecord* const* faces, const std::vector<int64_t>& broken, int32_t vertexCount) {
    const auto lowest = std::min_element(broken.begin(), broken.end());
    if (lowest == broken.end() || *lowest == kWhole) return;
    const int64_t last = *lowest;
    for (int64_t f = 0; f <= last; ++f) ThrowIfBrokenFace(faces, static_cast<int32_t>(f), vertexCount);
}

void NoteFirstFace(uint32_t* firstFaces, const CornerRecord* corners, int n, uint32_t face, bool atomic) {
    for (int c = 0; c < n; ++c) {
        uint32_t& first = firstFaces[static_cast<uint32_t>(corners[c].vertexIndex)];
        if (!atomic) {
            if (first == CornerArray::kNoFace) first = face;
            continue;
        }
        std::atomic_ref<uint32_t> slot(first);
        uint32_t seen = slot.load(std::memory_order_relaxed);
        while (face < seen && !slot.compare_exchange_weak(seen, face, std::memory_order_relaxed)) {
        }
    }
}

// Writes the face's corners (cornerCount of them, more than 0) at out,
// noting the face as their vertices' first where it is; false, for a broken
// face, when it has no corner array or a vertex out of range. Blocks seen
// out of order on the workers keep the lowest face through an atomic
// minimum; on one thread the first face seen is the lowest.
inline bool CopyFace(const FaceRecord& face, int64_t f, uint64_t* out, uint32_t limit, uint32_t* firstFaces,
                     bool spread) {
    const int n = face.cornerCount;
    const CornerRecord* corners = face.corners;
    if (corners == nullptr) return false;
    uint32_t outside = 0;
    for (int c = 0; c < n; ++c) {
        out[c] = Packed(corners[c]);
        outside |= static_cast<uint32_t>(static_cast<uint32_t>(corners[c].vertexIndex) >= limit);
    }
    if (outside != 0) return false;
    if (firstFaces != nullptr) NoteFirstFace(firstFaces, corners, n, static_cast<uint32_t>(f), spread);
    return true;
}

}  // namespace

void CornerArray::Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount, WorkerPool* workers,
                        uint32_t* firstFaces) {
    built_ = false;
    const int32_t count = std::max<int32_t>(faceCount, 0);
    if (count > 0 && faces == nullptr) ThrowIfBrokenFace(faces, 0, vertexCount);
    const int first = count > 0 && faces[0] != nullptr ? faces[0]->cornerCount : 0;
    if (first <= 0 || !BuildUniform(faces, count, vertexCount, workers, firstFaces, first)) {
        BuildMixed(faces, count, vertexCount, workers, firstFaces);
    }
    faceCount_ = count;
    built_ = true;
}

// One sweep that takes every face to have the first face's corner count, as
// every subdivision's quads do: false, leaving the array unbuilt, as soon as
// a face has another.
bool CornerArray::BuildUniform(FaceRecord* const* faces, int32_t count, int32_t vertexCount, WorkerPool* workers,
                               uint32_t* firstFaces, int corners) {
    const int64_t blocks = BlockCount(count);
    const uint64_t total = static_cast<uint64_t>(count) * static_cast<uint64_t>(corners);
    // As many corners as the starts of mixed faces could place.
    if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    corners_.clear();
    corners_.resize(static_cast<std::size_t>(total));
    decltype(faceStart_)().swap(faceStart_);
    uniform_ = corners;
    std::vector<int64_t> broken(static_cast<std::size_t>(blocks), kWhole);
    std::atomic<bool> mixed{false};
    const auto limit = static_cast<uint32_t>(std::max<int32_t>(vertexCount, 0));
    const bool spread = Shares(workers);
    FillFirstFaces(firstFaces, vertexCount, workers);
    ForEachChunk(workers, blocks, [&](int64_t b) {
        const ChunkRange range = FacesOfBlock(count, b);
        for (int64_t f = range.begin; f < range.end; ++f) {
            const FaceRecord* face = faces[f];
            if (face == nullptr) {
                broken[static_cast<std::size_t>(b)] = f;
                return;
            }
            if (face->cornerCount != corners) {
                mixed.store(true, std::memory_order_relaxed);
                return;
            }
            if (!CopyFace(*face, f, corners_.data() + f * corners, limit, firstFaces, spread)) {
                broken[static_cast<std::size_t>(b)] = f;
                return;
            }
            // Another block's face of another count settles it.
            if ((f & 1023) == 0 && mixed.load(std::memory_order_relaxed)) return;
        }
    });
    if (mixed.load()) return false;
    ThrowFirstBrokenFace(faces, broken, vertexCount);
    return true;
}

// Two sweeps: the corner counts, which place every block's corners, then the
// corners themselves, each block's written by the thread that reads them.
void CornerArray::BuildMixed(FaceRecord* const* faces, int32_t count, int32_t vertexCount, WorkerPool* workers,
                             uint32_t* firstFaces) {
    const int64_t blocks = BlockCount(count);
    std::vector<uint64_t> blockStart(static_cast<std::size_t>(blocks) + 1);
    // Per block, the corner count all its faces have, or kMixed.
    constexpr int kMixed = -1;
    std::vector<int> blockCorners(static_cast<std::size_t>(blocks), kMixed);
    // Per block, its first broken face, or kWhole.
    std::vector<int64_t> broken(static_cast<std::size_t>(blocks), kWhole);

    ForEachChunk(workers, blocks, [&](int64_t b) {
        const ChunkRange range = FacesOfBlock(count, b);
        uint64_t corners = 0;
        const int first = faces[range.begin] != nullptr ? std::max<int>(faces[range.begin]->cornerCount, 0) : 0;
        bool same = first > 0;
        for (int64_t f = range.begin; f < range.end; ++f) {
            const FaceRecord* face = faces[f];
            if (face == nullptr) {
                broken[static_cast<std::size_t>(b)] = f;
                return;
            }
            const int n = std::max<int>(face->cornerCount, 0);
            corners += static_cast<uint64_t>(n);
            same = same && n == first;
        }
        blockStart[static_cast<std::size_t>(b) + 1] = corners;
        if (same) blockCorners[static_cast<std::size_t>(b)] = first;
    });
    ThrowFirstBrokenFace(faces, broken, vertexCount);
    for (int64_t b = 0; b < blocks; ++b)
        blockStart[static_cast<std::size_t>(b) + 1] += blockStart[static_cast<std::size_t>(b)];
    const uint64_t total = blockStart[static_cast<std::size_t>(blocks)];
    // Starts are 32 bits wide to keep what the walk reads small.
    if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    corners_.clear();
    corners_.resize(static_cast<std::size_t>(total));
    uniform_ = blocks > 0 && std::all_of(blockCorners.begin(), blockCorners.end(),
                                         [&](int n) { return n != kMixed && n == blockCorners[0]; })
                   ? blockCorners[0]
                   : 0;
    if (uniform_ > 0) {
        decltype(faceStart_)().swap(faceStart_);
    } else {
        faceStart_.resize(static_cast<std::size_t>(count) + 1);
    }

    const auto limit = static_cast<uint32_t>(std::max<int32_t>(vertexCount, 0));
    const bool spread = Shares(workers);
    FillFirstFaces(firstFaces, vertexCount, workers);
    ForEachChunk(workers, blocks, [&](int64_t b) {
        const ChunkRange range = FacesOfBlock(count, b);
        uint64_t start = blockStart[static_cast<std::size_t>(b)];
        for (int64_t f = range.begin; f < range.end; ++f) {
            const FaceRecord& face = *faces[f];
            if (uniform_ == 0) faceStart_[static_cast<std::size_t>(f)] = static_cast<uint32_t>(start);
            if (face.cornerCount <= 0) continue;
            if (!CopyFace(face, f, corners_.data() + start, limit, firstFaces, spread)) {
                broken[static_cast<std::size_t>(b)] = f;
                return;
            }
            start += static_cast<uint64_t>(face.cornerCount);
        }
    });
    ThrowFirstBrokenFace(faces, broken, vertexCount);
    if (uniform_ == 0) faceStart_[static_cast<std::size_t>(count)] = static_cast<uint32_t>(total);
}

void CornerArray::FillFirstFaces(uint32_t* firstFaces, int32_t vertexCount, WorkerPool* workers) {
    if (firstFaces == nullptr) return;
    FillOnWorkers(firstFaces, static_cast<std::size_t>(std::max<int32_t>(vertexCount, 0)), kNoFace, workers);
}

bool CornerArray::Matches(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers) const {
    if (!built_ || faceCount != faceCount_) return false;
    if (faceCount > 0 && faces == nullptr) return false;
    std::atomic<bool> differs{false};
    ForEachChunk(workers, BlockCount(faceCount), [&](int64_t b) {
        const ChunkRange range = FacesOfBlock(faceCount, b);
        for (int64_t f = range.begin; f < range.end; ++f) {
            const FaceRecord* face = faces[f];
            const Face kept = At(static_cast<int32_t>(f));
            const int n = kept.count;
            // A face of no corners gives no ring entry whatever its count says.
            if (face == nullptr || std::max<int>(face->cornerCount, 0) != n || (n > 0 && face->corners == nullptr)) {
                differs.store(true, std::memory_order_relaxed);
                return;
            }
            // Without a branch per corner the compares vectorise.
            uint64_t difference = 0;
            for (int c = 0; c < n; ++c) difference |= Packed(face->corners[c]) ^ kept.corners[c];
            if (difference != 0) {
                differs.store(true, std::memory_order_relaxed);
                return;
            }
            // Another block's mismatch settles it.
            if ((f & 1023) == 0 && differs.load(std::memory_order_relaxed)) return;
        }
    });
    return !differs.load();
}

void CornerArray::Release() noexcept {
    built_ = false;
    faceCount_ = 0;
    uniform_ = 0;
    decltype(faceStart_)().swap(faceStart_);
    decltype(corners_)().swap(corners_);
}
