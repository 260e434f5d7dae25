#include "mesh/NeighbourList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Fewer vertices than this are not worth a thread's wake-up.
constexpr int64_t kVerticesPerChunk = 16384;

std::size_t CornerCount(FaceRecord* const* faces, int32_t faceCount) {
    std::size_t corners = 0;
    for (int32_t f = 0; f < faceCount; ++f) {
        if (faces[f] != nullptr && faces[f]->cornerCount > 0)
            corners += static_cast<std::size_t>(faces[f]->cornerCount);
    }
    return corners;
}

}  // namespace

void NeighbourList::Build(FaceRecord* const* faces, int32_t faceCount, const FirstCornerTable& firstCorners,
                          int32_t vertexCount, WorkerPool* workers) {
    const int32_t count = std::max<int32_t>(vertexCount, 0);
    const int64_t chunkCount = workers != nullptr && workers->Threads() > 1
                                   ? std::max<int64_t>(1, ChunkCountFor(*workers, count, kVerticesPerChunk))
                                   : 1;
    if (static_cast<int64_t>(chunks_.size()) != chunkCount) chunks_.resize(static_cast<std::size_t>(chunkCount));
    offsets_.resize(static_cast<std::size_t>(count) + 1);
    offsets_[0] = 0;

    // A list grown by doubling would need its old and new blocks at once,
    // which a 32-bit process may not have in one piece. A vertex of a closed
    // manifold mesh has as many neighbours as it has corners, so the corner
    // count is the list's length there, and nearly so elsewhere.
    if (chunkCount == 1) chunks_[0].entries.reserve(CornerCount(faces, faceCount));

    // Each chunk writes its vertices' ring lengths where their offsets go,
    // and its entries into a list of its own.
    ForEachChunk(workers, chunkCount, [&](int64_t c) {
        const ChunkRange range = RangeOfChunk(count, chunkCount, c);
        Gather(faces, faceCount, firstCorners, static_cast<int32_t>(range.begin), static_cast<int32_t>(range.end),
               chunks_[static_cast<std::size_t>(c)]);
    });

    uint64_t total = 0;
    largest_ = 0;
    std::vector<uint64_t> chunkStart(static_cast<std::size_t>(chunkCount));
    for (int64_t c = 0; c < chunkCount; ++c) {
        chunkStart[static_cast<std::size_t>(c)] = total;
        total += chunks_[static_cast<std::size_t>(c)].entries.size();
        largest_ = std::max(largest_, chunks_[static_cast<std::size_t>(c)].largest);
    }
    // Offsets are 32 bits wide to halve what every pass reads.
    if (total > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();

    // One chunk's list is the list itself.
    if (chunkCount == 1) {
        entries_.swap(chunks_[0].entries);
    } else {
        entries_.resize(static_cast<std::size_t>(total));
    }
    ForEachChunk(workers, chunkCount, [&](int64_t c) {
        const ChunkRange range = RangeOfChunk(count, chunkCount, c);
        uint32_t offset = static_cast<uint32_t>(chunkStart[static_cast<std::size_t>(c)]);
        for (int64_t v = range.begin; v < range.end; ++v) {
            const uint32_t length = offsets_[static_cast<std::size_t>(v)];
            offsets_[static_cast<std::size_t>(v)] = offset;
            offset += length;
        }
        const std::vector<int32_t>& entries = chunks_[static_cast<std::size_t>(c)].entries;
        if (chunkCount > 1 && !entries.empty()) {
            std::memcpy(entries_.data() + chunkStart[static_cast<std::size_t>(c)], entries.data(),
                        entries.size() * sizeof(int32_t));
        }
    });
    offsets_[static_cast<std::size_t>(count)] = static_cast<uint32_t>(total);
}

// Until Build turns them into starts, offsets_[v] holds the length of v's ring.
void NeighbourList::Gather(FaceRecord* const* faces, int32_t faceCount, const FirstCornerTable& firstCorners,
                           int32_t begin, int32_t end, Chunk& chunk) {
    chunk.entries.clear();
    chunk.largest = 0;
    for (int32_t v = begin; v < end; ++v) {
        const FaceCorner start = firstCorners.Find(v);
        const std::size_t before = chunk.entries.size();
        if (start.face >= 0) chunk.walk.Gather(faces, faceCount, v, start.face, start.corner, chunk.entries);
        const auto length = static_cast<int32_t>(chunk.entries.size() - before);
        offsets_[static_cast<std::size_t>(v)] = static_cast<uint32_t>(length);
        chunk.largest = std::max(chunk.largest, length);
    }
}

void NeighbourList::Release() noexcept {
    std::vector<uint32_t>{0}.swap(offsets_);
    std::vector<int32_t>().swap(entries_);
    std::vector<Chunk>().swap(chunks_);
    largest_ = 0;
}
