#include "mesh/NeighbourList.h"

#include <algorithm>
#include <limits>
#include <new>

#include "mesh/SmallFanWalk.h"
#include "parallel/PoolRanges.h"

void NeighbourList::Build(const RecordFaces& faces, const FirstCornerTable& firstCorners, int32_t vertexCount,
                          WorkerPool* workers) {
    std::size_t corners = 0;
    for (int32_t f = 0; f < faces.Count(); ++f) {
        const int n = faces.At(f).CornerCount();
        if (n > 0) corners += static_cast<std::size_t>(n);
    }
    BuildFrom(
        [&](Chunk& chunk, int32_t v) {
            const FaceCorner start = firstCorners.Find(v);
            if (start.face < 0) return 0;
            chunk.spill.clear();
            chunk.walk.Gather(faces, v, start.face, start.corner, chunk.spill);
            return PlaceSpilled(chunk);
        },
        corners, vertexCount, workers);
}

void NeighbourList::Build(FaceRecord* const* records, int32_t faceCount, int32_t vertexCount, CornerArray& faces,
                          WorkerPool* workers) {
    const int32_t count = std::max<int32_t>(vertexCount, 0);
    // Vertex v's lowest face goes where its ring's length, and then its
    // offset, will go: read just before that is written, it needs no memory
    // of its own.
    offsets_.resize(static_cast<std::size_t>(count) + 1);
    faces.Build(records, faceCount, vertexCount, workers, offsets_.data());
    BuildFrom(
        [&](Chunk& chunk, int32_t v) {
            const uint32_t f = offsets_[static_cast<std::size_t>(v)];
            if (f == CornerArray::kNoFace) return 0;
            const auto face = static_cast<int32_t>(f);
            const int corner = faces.At(face).FirstCornerOf(v);
            const int length = GatherSmallFan(faces, v, face, corner, chunk.entries.data() + chunk.used);
            if (length >= 0) return length;
            chunk.spill.clear();
            chunk.walk.Gather(faces, v, face, corner, chunk.spill);
            return PlaceSpilled(chunk);
        },
        faces.CornerCount(), count, workers);
}

int32_t NeighbourList::PlaceSpilled(Chunk& chunk) {
    const std::size_t length = chunk.spill.size();
    if (chunk.entries.size() < chunk.used + length)
        chunk.entries.resize(std::max(2 * chunk.entries.size(), chunk.used + length));
    std::copy(chunk.spill.begin(), chunk.spill.end(), chunk.entries.begin() + static_cast<std::ptrdiff_t>(chunk.used));
    return static_cast<int32_t>(length);
}

template <typename GatherOne>
void NeighbourList::BuildFrom(const GatherOne& gatherOne, std::size_t cornerCount, int32_t vertexCount,
                              WorkerPool* workers) {
    constexpr std::size_t kRoom = kSmallFanFaces + 1;
    constexpr int64_t kChunkVertices = int64_t{1} << kChunkShift;
    const int32_t count = std::max<int32_t>(vertexCount, 0);
    const int64_t chunkCount = (count + kChunkVertices - 1) / kChunkVertices;
    chunks_.resize(static_cast<std::size_t>(chunkCount));
    offsets_.resize(static_cast<std::size_t>(count) + 1);
    const auto rangeOf = [&](int64_t c) {
        return ChunkRange{c * kChunkVertices, std::min<int64_t>((c + 1) * kChunkVertices, count)};
    };

    // Each chunk writes its vertices' ring lengths where their offsets go.
    // A vertex of a closed manifold mesh has as many neighbours as it has
    // corners, so a chunk's share of the corners is about its length there,
    // and nearly so elsewhere; a quarter more spares most chunks a copy, and
    // costs only address space: memory is touched first where the entries
    // are written.
    ForEachChunk(Shares(workers) ? workers : nullptr, chunkCount, [&](int64_t c) {
        const ChunkRange range = rangeOf(c);
        Chunk& chunk = chunks_[static_cast<std::size_t>(c)];
        const auto share = static_cast<std::size_t>(static_cast<long double>(cornerCount) * (range.end - range.begin) /
                                                    std::max<int32_t>(count, 1));
        chunk.entries.resize(share + share / 4 + kRoom);
        chunk.used = 0;
        chunk.largest = 0;
        for (auto v = static_cast<int32_t>(range.begin); v < range.end; ++v) {
            if (chunk.entries.size() < chunk.used + kRoom) chunk.entries.resize(2 * chunk.entries.size() + kRoom);
            const int32_t length = gatherOne(chunk, v);
            chunk.used += static_cast<std::size_t>(length);
            offsets_[static_cast<std::size_t>(v)] = static_cast<uint32_t>(length);
            chunk.largest = std::max(chunk.largest, length);
        }
        chunk.entries.resize(chunk.used);
    });

    uint64_t total = 0;
    largest_ = 0;
    for (Chunk& chunk : chunks_) {
        chunk.start = static_cast<uint32_t>(total);
        total += chunk.used;
        largest_ = std::max(largest_, chunk.largest);
    }
    // Offsets are 32 bits wide to halve what every pass reads.
    if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    ForEachChunk(Shares(workers) ? workers : nullptr, chunkCount, [&](int64_t c) {
        const ChunkRange range = rangeOf(c);
        uint32_t offset = chunks_[static_cast<std::size_t>(c)].start;
        for (int64_t v = range.begin; v < range.end; ++v) {
            const uint32_t length = offsets_[static_cast<std::size_t>(v)];
            offsets_[static_cast<std::size_t>(v)] = offset;
            offset += length;
        }
    });
    offsets_[static_cast<std::size_t>(count)] = static_cast<uint32_t>(total);
}

void NeighbourList::Release() noexcept {
    decltype(offsets_){0}.swap(offsets_);
    std::vector<Chunk>().swap(chunks_);
    largest_ = 0;
}
