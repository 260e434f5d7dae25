#include "host/scene/FaceFingerprint.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "parallel/PoolRanges.h"
#include "parallel/WorkerPool.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace vornhost {

namespace {

using HashState = std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)>;

HashState NewState() {
    HashState state(XXH3_createState(), XXH3_freeState);
    if (!state) throw std::bad_alloc();
    return state;
}

// Above any 16-bit corner count: a null face.
constexpr uint32_t kNullFace = 0x10000;

// Gathers the words of many faces and hands them to the hash in one update:
// an update per face would cost more than the sort it saves.
class WordGatherer {
public:
    static constexpr size_t kWords = 512;

    explicit WordGatherer(XXH3_state_t* state) : state_(state) {}

    // Room for count <= kWords words, filled by the caller.
    uint32_t* Room(size_t count) {
        if (used_ + count > kWords) Flush();
        uint32_t* room = words_ + used_;
        used_ += count;
        return room;
    }
    void Flush() {
        XXH3_128bits_update(state_, words_, used_ * sizeof(uint32_t));
        used_ = 0;
    }

private:
    XXH3_state_t* state_;
    size_t used_ = 0;
    uint32_t words_[kWords];
};

void AddCorners(const CornerRecord* corners, int count, uint32_t* words) {
    for (int c = 0; c < count; ++c) {
        words[2 * c] = static_cast<uint32_t>(corners[c].vertexIndex);
        words[2 * c + 1] = static_cast<uint32_t>(corners[c].adjacentFace);
    }
}

// A face's words: its corner count (or the null mark), then each corner's
// vertexIndex and adjacentFace. A face too large for the buffer goes in
// pieces, which hashes the same.
void AddFace(const FaceRecord* face, WordGatherer& words) {
    if (face == nullptr) {
        *words.Room(1) = kNullFace;
        return;
    }
    const int count = face->cornerCount > 0 ? face->cornerCount : 0;
    const size_t faceWords = 1 + 2 * static_cast<size_t>(count);
    if (faceWords <= WordGatherer::kWords) {
        uint32_t* room = words.Room(faceWords);
        room[0] = static_cast<uint16_t>(face->cornerCount);
        AddCorners(face->corners, count, room + 1);
        return;
    }
    *words.Room(1) = static_cast<uint16_t>(face->cornerCount);
    constexpr int kCornersPerPiece = WordGatherer::kWords / 2;
    for (int first = 0; first < count; first += kCornersPerPiece) {
        const int piece = count - first < kCornersPerPiece ? count - first : kCornersPerPiece;
        AddCorners(face->corners + first, piece, words.Room(2 * static_cast<size_t>(piece)));
    }
}

XXH128_hash_t HashRange(const FaceRecord* const* faces, int begin, int end, XXH3_state_t* state) {
    XXH3_128bits_reset(state);
    WordGatherer words(state);
    for (int f = begin; f < end; ++f) AddFace(faces[f], words);
    words.Flush();
    return XXH3_128bits_digest(state);
}

// Faces per hashed range, fixed so that the value does not depend on the
// threads; and ranges per chunk of the workers.
constexpr int kFacesPerRange = 4096;
constexpr int64_t kRangesPerChunk = 4;

}  // namespace

std::optional<FaceFingerprint> FingerprintFaces(const FaceRecord* const* faces, int faceCount, WorkerPool* workers) {
    if (faces == nullptr || faceCount < 0) faceCount = 0;
    try {
        const int64_t rangeCount = (int64_t{faceCount} + kFacesPerRange - 1) / kFacesPerRange;
        std::vector<XXH128_hash_t> ranges(static_cast<size_t>(rangeCount));
        ForEachRange(workers, rangeCount, kRangesPerChunk, [&](int64_t first, int64_t last) {
            const HashState state = NewState();
            for (int64_t r = first; r < last; ++r) {
                const auto begin = static_cast<int>(r * kFacesPerRange);
                const int end = faceCount - begin < kFacesPerRange ? faceCount : begin + kFacesPerRange;
                ranges[static_cast<size_t>(r)] = HashRange(faces, begin, end, state.get());
            }
        });
        const XXH128_hash_t whole = XXH3_128bits_withSeed(ranges.data(), ranges.size() * sizeof(XXH128_hash_t),
                                                          static_cast<uint64_t>(faceCount));
        return FaceFingerprint{faceCount, whole.low64, whole.high64};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace vornhost
