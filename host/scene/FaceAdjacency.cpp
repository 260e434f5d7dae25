#include "host/scene/FaceAdjacency.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/scene/ScratchArray.h"
#include "parallel/PoolRanges.h"

namespace vornhost {

namespace {

// One corner's edge, its vertex indices ordered; what each layout below
// packs into its entries.
struct Edge {
    uint32_t low;
    uint32_t high;
    int32_t face;
    int32_t corner;
};

template <class Visit>
void ForEachEdge(FaceRecord* const* faces, int64_t begin, int64_t end, Visit visit) {
    for (auto f = static_cast<int32_t>(begin); f < end; ++f) {
        const FaceRecord* face = faces[f];
        if (face == nullptr || face->cornerCount <= 0) continue;
        const int count = face->cornerCount;
        const CornerRecord* corners = face->corners;
        const auto first = static_cast<uint32_t>(corners[0].vertexIndex);
        uint32_t vertex = first;
        for (int c = 0; c + 1 < count; ++c) {
            const auto next = static_cast<uint32_t>(corners[c + 1].vertexIndex);
            visit(Edge{std::min(vertex, next), std::max(vertex, next), f, c});
            vertex = next;
        }
        visit(Edge{std::min(vertex, first), std::max(vertex, first), f, count - 1});
    }
}

// The general entry: any vertex index, any face and corner number.
struct WideLayout {
    using Entry = Edge;
    static_assert(sizeof(Entry) % sizeof(uint64_t) == 0, "entries are taken from 64-bit words");
    Entry Make(const Edge& edge) const { return edge; }
    static bool SameEdge(const Entry& a, const Entry& b) { return a.low == b.low && a.high == b.high; }
    static bool Less(const Entry& a, const Entry& b) {
        if (a.low != b.low) return a.low < b.low;
        if (a.high != b.high) return a.high < b.high;
        return a.face < b.face;
    }
    int32_t Face(const Entry& entry) const { return entry.face; }
    int32_t Corner(const Entry& entry) const { return entry.corner; }
};

// Half the size, where every lower vertex is its bucket's number (so the entry
// need not hold it) and face and corner numbers fit 32 bits together: the
// higher vertex above them, so that the entries sort as integers by edge, then
// face.
struct PackedLayout {
    using Entry = uint64_t;
    int cornerBits;
    Entry Make(const Edge& edge) const {
        return uint64_t{edge.high} << 32 | uint64_t{static_cast<uint32_t>(edge.face)} << cornerBits |
               static_cast<uint32_t>(edge.corner);
    }
    static bool SameEdge(Entry a, Entry b) { return (a ^ b) >> 32 == 0; }
    static bool Less(Entry a, Entry b) { return a < b; }
    int32_t Face(Entry entry) const { return static_cast<int32_t>(static_cast<uint32_t>(entry) >> cornerBits); }
    int32_t Corner(Entry entry) const {
        return static_cast<int32_t>(static_cast<uint32_t>(entry) & ((uint32_t{1} << cornerBits) - 1));
    }
};

// Sorted by edge, then face, the first two distinct faces of a run are its two
// lowest, in whatever order the entries arrived.
template <class Layout, class Entry>
void SortBucket(Entry* first, Entry* last) {
    if (last - first < 2) return;  // also an empty mesh, whose entries have no storage
    if (last - first <= 16) {
        for (Entry* i = first + 1; i < last; ++i) {
            const Entry entry = *i;
            Entry* j = i;
            for (; j > first && Layout::Less(entry, j[-1]); --j) *j = j[-1];
            *j = entry;
        }
    } else {
        std::sort(first, last, Layout::Less);
    }
}

// Faces per range of a sweep, and buckets per range of the sorting.
constexpr int64_t kFacesPerRange = 16384;
constexpr int64_t kBucketsPerRange = 16384;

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
template <class Layout, class Entry>
void AssignRuns(FaceRecord* const* faces, const Layout& layout, const Entry* run, const Entry* bucketEnd) {
    while (run < bucketEnd) {
        const Entry* runEnd = run + 1;
        while (runEnd < bucketEnd && Layout::SameEdge(*runEnd, *run)) ++runEnd;
        const int32_t lowest = layout.Face(*run);
        int32_t second = -1;
        for (const Entry* e = run + 1; e < runEnd; ++e) {
            if (layout.Face(*e) != lowest) {
                second = layout.Face(*e);
                break;
            }
        }
        for (const Entry* e = run; e < runEnd; ++e) {
            const int32_t face = layout.Face(*e);
            faces[face]->corners[layout.Corner(*e)].adjacentFace = face != lowest ? lowest : second;
        }
        run = runEnd;
    }
}

// Buckets first to last - 1 of a slice whose entries start at entry base;
// bucketStart holds each bucket's end.
template <class Layout, class Entry>
void SortAndAssignBuckets(FaceRecord* const* faces, const Layout& layout, Entry* entries, uint32_t base,
                          const uint32_t* bucketStart, size_t first, size_t last) {
    for (size_t b = first; b < last; ++b) {
        Entry* const bucketEnd = entries + (bucketStart[b] - base);
        Entry* const run = entries + ((b == 0 ? 0 : bucketStart[b - 1]) - base);
        SortBucket<Layout>(run, bucketEnd);
        AssignRuns(faces, layout, run, bucketEnd);
    }
}

// Kept from call to call: a mesh that is computed again needs the same room,
// and rewriting memory already mapped costs far less than faulting in and
// zeroing fresh pages. One thread calls the host; only it sizes the scratch.
// Both layouts take their entries from the same words.
struct Scratch {
    ScratchArray<uint32_t> bucketStart;
    ScratchArray<uint64_t> entryWords;
};

Scratch& KeptScratch() {
    static Scratch scratch;
    return scratch;
}

// The entries are gathered a slice of buckets at a time, each slice another
// sweep over the faces, so that they take tens of megabytes instead of 8 or
// 16 bytes a corner. In a 32-bit process address space is scarcer than time;
// natively a 4M-quad mesh takes one sweep of 128 MB, as much as a subdivision
// that computes it can spare without a higher peak.
constexpr size_t kSliceBytes = sizeof(void*) < 8 ? size_t{64} << 20 : size_t{128} << 20;

// The most entries of a slice: as many as the caller allows and the bytes hold.
struct SliceLimit {
    size_t entries;
    size_t bytes;
};

// Fills the entries of a slice of buckets at a time and gives their corners
// their values.
template <bool Shared, class Layout>
void FillSortAndAssign(FaceRecord* const* faces, int faceCount, const Layout& layout, uint32_t* bucketStart,
                       size_t bucketCount, SliceLimit limit, WorkerPool* workers) {
    using Entry = typename Layout::Entry;
    const size_t sliceEntries = std::max<size_t>(1, std::min(limit.entries, limit.bytes / sizeof(Entry)));
    const auto bucketMask = static_cast<uint32_t>(bucketCount - 1);
    for (size_t first = 0; first < bucketCount;) {
        // Buckets first to last - 1, at least one, as many as fit the slice.
        const uint32_t base = bucketStart[first];
        size_t last = first + 1;
        while (last < bucketCount && bucketStart[last + 1] - base <= sliceEntries) ++last;
        const size_t count = bucketStart[last] - base;

        // Every entry is written below before it is read. Filling moves each
        // bucket's start to its end, which is where the next bucket starts.
        auto* const entries =
            reinterpret_cast<Entry*>(KeptScratch().entryWords.Reserve(count * (sizeof(Entry) / sizeof(uint64_t))));
        ForEachRange(workers, faceCount, kFacesPerRange, [&](int64_t begin, int64_t end) {
            ForEachEdge(faces, begin, end, [&](const Edge& edge) {
                const size_t b = edge.low & bucketMask;
                if (b - first < last - first) entries[TakeOne<Shared>(bucketStart[b]) - base] = layout.Make(edge);
            });
        });

        ForEachRange(workers, static_cast<int64_t>(last - first), kBucketsPerRange, [&](int64_t begin, int64_t end) {
            SortAndAssignBuckets(faces, layout, entries, base, bucketStart, first + static_cast<size_t>(begin),
                                 first + static_cast<size_t>(end));
        });
        first = last;
    }
}

// The edges are bucketed by their lower vertex, a counting sort: meshes number
// their vertices with locality, so this walks memory almost in order where a
// hash of the edge would jump at random for every corner.
// The results do not depend on the number of buckets; about one per vertex
// of a closed quad or triangle mesh keeps them short. Buckets are independent
// of each other, so neither do they depend on the slices, nor on which thread
// sorts which bucket.
template <bool Shared>
void ComputeInSlices(FaceRecord* const* faces, int faceCount, SliceLimit limit, WorkerPool* workers) {
    size_t bucketCount = 1;
    while (bucketCount < 2 * static_cast<size_t>(std::max(faceCount, 0))) bucketCount *= 2;
    const auto bucketMask = static_cast<uint32_t>(bucketCount - 1);

    uint32_t* const bucketStart = KeptScratch().bucketStart.Reserve(bucketCount + 1);
    ForEachRange(workers, static_cast<int64_t>(bucketCount) + 1, kBucketsPerRange,
                 [&](int64_t begin, int64_t end) { std::fill(bucketStart + begin, bucketStart + end, 0u); });
    // Beside the counts, what decides the layout: every lower vertex below the
    // number of buckets (no bit outside the mask) and the highest corner number.
    std::atomic<uint32_t> lows = 0;
    std::atomic<int32_t> lastCorner = 0;
    ForEachRange(workers, faceCount, kFacesPerRange, [&](int64_t begin, int64_t end) {
        uint32_t rangeLows = 0;
        int32_t rangeLastCorner = 0;
        ForEachEdge(faces, begin, end, [&](const Edge& edge) {
            rangeLows |= edge.low;
            rangeLastCorner = std::max(rangeLastCorner, edge.corner);
            TakeOne<Shared>(bucketStart[(edge.low & bucketMask) + 1]);
        });
        lows.fetch_or(rangeLows, std::memory_order_relaxed);
        int32_t known = lastCorner.load(std::memory_order_relaxed);
        while (rangeLastCorner > known &&
               !lastCorner.compare_exchange_weak(known, rangeLastCorner, std::memory_order_relaxed)) {
        }
    });
    AccumulateInPlace(bucketStart, bucketCount + 1, workers);

    const int faceBits = std::bit_width(static_cast<uint32_t>(std::max(faceCount, 1) - 1));
    const int cornerBits = std::bit_width(static_cast<uint32_t>(lastCorner.load()));
    if (lows.load() <= bucketMask && faceBits + cornerBits <= 32) {
        FillSortAndAssign<Shared>(faces, faceCount, PackedLayout{cornerBits}, bucketStart, bucketCount, limit, workers);
    } else {
        FillSortAndAssign<Shared>(faces, faceCount, WideLayout{}, bucketStart, bucketCount, limit, workers);
    }
    if constexpr (sizeof(void*) < 8) ReleaseFaceAdjacencyScratch();
}

void Compute(FaceRecord* const* faces, int faceCount, SliceLimit limit, WorkerPool* workers) {
    if (Shares(workers)) {
        ComputeInSlices<true>(faces, faceCount, limit, workers);
    } else {
        ComputeInSlices<false>(faces, faceCount, limit, nullptr);
    }
}

}  // namespace

void ComputeFaceAdjacencyInSlices(FaceRecord* const* faces, int faceCount, size_t sliceEntries, WorkerPool* workers) {
    Compute(faces, faceCount, {sliceEntries, SIZE_MAX}, workers);
}

void ReleaseFaceAdjacencyScratch() {
    Scratch& scratch = KeptScratch();
    scratch.bucketStart.Free();
    scratch.entryWords.Free();
}

void ComputeFaceAdjacency(FaceRecord* const* faces, int faceCount, WorkerPool* workers) {
    Compute(faces, faceCount, {SIZE_MAX, kSliceBytes}, workers);
}

}  // namespace vornhost
