#include "host/scene/FaceAdjacency.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/scene/ScratchArray.h"
#include "parallel/PoolRanges.h"

namespace vornhost {

namespace {

// One corner's edge, as the ordered pair of its vertex indices.
struct EdgeEntry {
    uint32_t low;
    uint32_t high;
    int32_t face;
    int32_t corner;
};

bool SameEdge(const EdgeEntry& a, const EdgeEntry& b) { return a.low == b.low && a.high == b.high; }

bool EdgeThenFace(const EdgeEntry& a, const EdgeEntry& b) {
    if (a.low != b.low) return a.low < b.low;
    if (a.high != b.high) return a.high < b.high;
    return a.face < b.face;
}

template <class Visit>
void ForEachEdge(FaceRecord* const* faces, int64_t begin, int64_t end, Visit visit) {
    for (auto f = static_cast<int32_t>(begin); f < end; ++f) {
        const FaceRecord* face = faces[f];
        if (face == nullptr || face->cornerCount <= 0) continue;
        const int count = face->cornerCount;
        const CornerRecord* corners = face->corners;
        for (int c = 0; c < count; ++c) {
            auto low = static_cast<uint32_t>(corners[c].vertexIndex);
            auto high = static_cast<uint32_t>(corners[c + 1 == count ? 0 : c + 1].vertexIndex);
            if (low > high) std::swap(low, high);
            visit(EdgeEntry{low, high, f, c});
        }
    }
}

// Sorted by edge, then face, the first two distinct faces of a run are its two
// lowest, in whatever order the entries arrived.
void SortBucket(EdgeEntry* first, EdgeEntry* last) {
    if (last - first < 2) return;  // also an empty mesh, whose entries have no storage
    if (last - first <= 16) {
        for (EdgeEntry* i = first + 1; i < last; ++i) {
            const EdgeEntry entry = *i;
            EdgeEntry* j = i;
            for (; j > first && EdgeThenFace(entry, j[-1]); --j) *j = j[-1];
            *j = entry;
        }
    } else {
        std::sort(first, last, EdgeThenFace);
    }
}

// Faces per range of a sweep, and buckets per range of the sorting.
constexpr int64_t kFacesPerRange = 16384;
constexpr int64_t kBucketsPerRange = 16384;

// Sweeps over the faces' edges, on the workers' threads when there are more
// than one.
template <class Visit>
void SweepEdges(FaceRecord* const* faces, int faceCount, WorkerPool* workers, Visit visit) {
    ForEachRange(workers, faceCount, kFacesPerRange,
                 [&](int64_t begin, int64_t end) { ForEachEdge(faces, begin, end, visit); });
}

// Counter++, atomic where threads share the counters. Entries of a bucket
// then land in no fixed order, which changes no result: sorted by edge and
// face, every entry's value depends only on the faces of its edge's run.
template <bool Shared>
uint32_t TakeOne(uint32_t& counter) {
    if constexpr (Shared) {
        return std::atomic_ref<uint32_t>(counter).fetch_add(1, std::memory_order_relaxed);
    } else {
        return counter++;
    }
}

// values[i] += values[i - 1] for every i from 1, by ranges: the sum of each,
// then each range from the sum of those before it.
void AccumulateInPlace(uint32_t* values, size_t count, WorkerPool* workers) {
    if (!Shares(workers)) {
        for (size_t i = 1; i < count; ++i) values[i] += values[i - 1];
        return;
    }
    const auto items = static_cast<int64_t>(count);
    const int64_t chunks = ChunkCountFor(*workers, items, kBucketsPerRange);
    std::vector<uint32_t> before(static_cast<size_t>(chunks) + 1, 0u);
    workers->ForEachChunk(chunks, [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(items, chunks, chunk);
        uint32_t sum = 0;
        for (int64_t i = range.begin; i < range.end; ++i) sum += values[i];
        before[static_cast<size_t>(chunk) + 1] = sum;
    });
    for (size_t c = 1; c < before.size(); ++c) before[c] += before[c - 1];
    workers->ForEachChunk(chunks, [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(items, chunks, chunk);
        uint32_t sum = before[static_cast<size_t>(chunk)];
        for (int64_t i = range.begin; i < range.end; ++i) values[i] = sum += values[i];
    });
}

// Gives every corner of a run of equal edges its value.
void AssignRuns(FaceRecord* const* faces, EdgeEntry* run, EdgeEntry* bucketEnd) {
    while (run < bucketEnd) {
        EdgeEntry* runEnd = run + 1;
        while (runEnd < bucketEnd && SameEdge(*runEnd, *run)) ++runEnd;
        const int32_t lowest = run->face;
        int32_t second = -1;
        for (const EdgeEntry* e = run + 1; e < runEnd; ++e) {
            if (e->face != lowest) {
                second = e->face;
                break;
            }
        }
        for (const EdgeEntry* e = run; e < runEnd; ++e)
            faces[e->face]->corners[e->corner].adjacentFace = e->face != lowest ? lowest : second;
        run = runEnd;
    }
}

// Buckets first to last - 1 of a slice whose entries start at entry base;
// bucketStart holds each bucket's end.
void SortAndAssignBuckets(FaceRecord* const* faces, EdgeEntry* entries, uint32_t base, const uint32_t* bucketStart,
                          size_t first, size_t last) {
    for (size_t b = first; b < last; ++b) {
        EdgeEntry* const bucketEnd = entries + (bucketStart[b] - base);
        EdgeEntry* const run = entries + ((b == 0 ? 0 : bucketStart[b - 1]) - base);
        SortBucket(run, bucketEnd);
        AssignRuns(faces, run, bucketEnd);
    }
}

// Kept from call to call: a mesh that is computed again needs the same room,
// and rewriting memory already mapped costs far less than faulting in and
// zeroing fresh pages. One thread calls the host; only it sizes the scratch.
struct Scratch {
    ScratchArray<uint32_t> bucketStart;
    ScratchArray<EdgeEntry> entries;
};

Scratch& KeptScratch() {
    static Scratch scratch;
    return scratch;
}

// The entries are gathered a slice of buckets at a time, each slice another
// sweep over the faces, so that they take tens of megabytes instead of 16
// bytes a corner. In a 32-bit process address space is scarcer than time;
// natively a 4M-quad mesh takes two sweeps of 128 MB instead of one of
// 256 MB, which would set the peak of a subdivision that computes it.
constexpr size_t kSliceEntries = sizeof(void*) < 8 ? size_t{4} << 20 : size_t{8} << 20;

// The edges are bucketed by their lower vertex, a counting sort: meshes number
// their vertices with locality, so this walks memory almost in order where a
// hash of the edge would jump at random for every corner.
// The results do not depend on the number of buckets; about one per vertex
// of a closed quad or triangle mesh keeps them short. Buckets are independent
// of each other, so neither do they depend on the slices, nor on which thread
// sorts which bucket.
template <bool Shared>
void ComputeInSlices(FaceRecord* const* faces, int faceCount, size_t sliceEntries, WorkerPool* workers) {
    size_t bucketCount = 1;
    while (bucketCount < 2 * static_cast<size_t>(std::max(faceCount, 0))) bucketCount *= 2;
    const uint32_t bucketMask = static_cast<uint32_t>(bucketCount - 1);

    Scratch& scratch = KeptScratch();
    uint32_t* const bucketStart = scratch.bucketStart.Reserve(bucketCount + 1);
    ForEachRange(workers, static_cast<int64_t>(bucketCount) + 1, kBucketsPerRange,
                 [&](int64_t begin, int64_t end) { std::fill(bucketStart + begin, bucketStart + end, 0u); });
    SweepEdges(faces, faceCount, workers,
               [&](const EdgeEntry& edge) { TakeOne<Shared>(bucketStart[(edge.low & bucketMask) + 1]); });
    AccumulateInPlace(bucketStart, bucketCount + 1, workers);

    for (size_t first = 0; first < bucketCount;) {
        // Buckets first to last - 1, at least one, as many as fit the slice.
        const uint32_t base = bucketStart[first];
        size_t last = first + 1;
        while (last < bucketCount && bucketStart[last + 1] - base <= sliceEntries) ++last;
        const size_t sliceEntries = bucketStart[last] - base;

        // Every entry is written below before it is read. Filling moves each
        // bucket's start to its end, which is where the next bucket starts.
        EdgeEntry* const entries = scratch.entries.Reserve(sliceEntries);
        SweepEdges(faces, faceCount, workers, [&](const EdgeEntry& edge) {
            const size_t b = edge.low & bucketMask;
            if (b - first < last - first) entries[TakeOne<Shared>(bucketStart[b]) - base] = edge;
        });

        ForEachRange(workers, static_cast<int64_t>(last - first), kBucketsPerRange, [&](int64_t begin, int64_t end) {
            SortAndAssignBuckets(faces, entries, base, bucketStart, first + static_cast<size_t>(begin),
                                 first + static_cast<size_t>(end));
        });
        first = last;
    }
    if constexpr (sizeof(void*) < 8) ReleaseFaceAdjacencyScratch();
}

}  // namespace

void ComputeFaceAdjacencyInSlices(FaceRecord* const* faces, int faceCount, size_t sliceEntries, WorkerPool* workers) {
    if (Shares(workers)) {
        ComputeInSlices<true>(faces, faceCount, sliceEntries, workers);
    } else {
        ComputeInSlices<false>(faces, faceCount, sliceEntries, nullptr);
    }
}

void ReleaseFaceAdjacencyScratch() {
    Scratch& scratch = KeptScratch();
    scratch.bucketStart.Free();
    scratch.entries.Free();
}

void ComputeFaceAdjacency(FaceRecord* const* faces, int faceCount, WorkerPool* workers) {
    ComputeFaceAdjacencyInSlices(faces, faceCount, kSliceEntries, workers);
}

}  // namespace vornhost
