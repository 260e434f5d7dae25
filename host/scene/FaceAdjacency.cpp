#include "host/scene/FaceAdjacency.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "host/scene/ScratchArray.h"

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
void ForEachEdge(FaceRecord* const* faces, int faceCount, Visit visit) {
    for (int32_t f = 0; f < faceCount; ++f) {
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

// Entries of one bucket arrive in face order; sorting keeps that order among
// equal edges, so the first two distinct faces of a run are its two lowest.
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

// Kept from call to call: a mesh that is computed again needs the same room,
// and rewriting memory already mapped costs far less than faulting in and
// zeroing fresh pages. The host runs on one thread.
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

}  // namespace

// The edges are bucketed by their lower vertex, a counting sort: meshes number
// their vertices with locality, so this walks memory almost in order where a
// hash of the edge would jump at random for every corner.
// The results do not depend on the number of buckets; about one per vertex
// of a closed quad or triangle mesh keeps them short. Buckets are independent
// of each other, so neither do they depend on the slices.
void ComputeFaceAdjacencyInSlices(FaceRecord* const* faces, int faceCount, size_t sliceEntries) {
    size_t bucketCount = 1;
    while (bucketCount < 2 * static_cast<size_t>(std::max(faceCount, 0))) bucketCount *= 2;
    const uint32_t bucketMask = static_cast<uint32_t>(bucketCount - 1);

    Scratch& scratch = KeptScratch();
    uint32_t* const bucketStart = scratch.bucketStart.Reserve(bucketCount + 1);
    std::fill(bucketStart, bucketStart + bucketCount + 1, 0u);
    ForEachEdge(faces, faceCount, [&](const EdgeEntry& edge) { ++bucketStart[(edge.low & bucketMask) + 1]; });
    for (size_t b = 0; b < bucketCount; ++b) bucketStart[b + 1] += bucketStart[b];

    for (size_t first = 0; first < bucketCount;) {
        // Buckets first to last - 1, at least one, as many as fit the slice.
        const uint32_t base = bucketStart[first];
        size_t last = first + 1;
        while (last < bucketCount && bucketStart[last + 1] - base <= sliceEntries) ++last;
        const size_t sliceEntries = bucketStart[last] - base;

        // Every entry is written below before it is read. Filling moves each
        // bucket's start to its end, which is where the next bucket starts.
        EdgeEntry* const entries = scratch.entries.Reserve(sliceEntries);
        ForEachEdge(faces, faceCount, [&](const EdgeEntry& edge) {
            const size_t b = edge.low & bucketMask;
            if (b - first < last - first) entries[bucketStart[b]++ - base] = edge;
        });

        for (size_t b = first; b < last; ++b) {
            EdgeEntry* const bucketEnd = entries + (bucketStart[b] - base);
            EdgeEntry* run = entries + ((b == 0 ? 0 : bucketStart[b - 1]) - base);
            SortBucket(run, bucketEnd);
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
        first = last;
    }
    if constexpr (sizeof(void*) < 8) ReleaseFaceAdjacencyScratch();
}

void ReleaseFaceAdjacencyScratch() {
    Scratch& scratch = KeptScratch();
    scratch.bucketStart.Free();
    scratch.entries.Free();
}

void ComputeFaceAdjacency(FaceRecord* const* faces, int faceCount) {
    ComputeFaceAdjacencyInSlices(faces, faceCount, kSliceEntries);
}

}  // namespace vornhost
