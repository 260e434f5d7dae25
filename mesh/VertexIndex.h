// Merges the points of a subdivision into numbered vertices and collects the
// texture coordinates beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "mesh/PositionGrid.h"
#include "mesh/UninitializedAllocator.h"
#include "mesh/VertexKey.h"
#include "mesh/VertexObjects.h"
#include "mesh/WeldRule.h"
#include "parallel/WorkerPool.h"

// Under the key rule, two points are one vertex when their VertexKeys are
// equal and each coordinate differs by at most the key's resolution
// (Real48Resolution). The other rules (WeldRule) go by position alone: each
// coordinate equal, or within the rule's distance. Either way, among several
// vertices that qualify, the lowest-numbered one is the match, and a vertex
// keeps the position of the point that made it, so the outcome follows the
// order in which points are offered. Vertices are numbered 0, 1, 2, ... in
// order of first appearance. Lookup hashes the key, or the cell of the
// position, so its cost does not grow with the number of vertices.
class VertexIndex {
public:
    // A point with its key formed, so that forming keys can run ahead of the
    // lookups, on other threads, and the lookups can fetch their slots early.
    // The key itself is formed again only where two points' hashes agree and
    // their coordinates do not, which is rare; leaving it out keeps the
    // prepared points small.
    struct PreparedPoint {
        vector3fObject probe;
        std::uint64_t hash;
        bool keyOutOfRange;  // AddVertex throws EOverflow for it
    };

    // The key rule unless set; it holds until set again. Setting a rule also
    // starts the counting of welds, which the extension, never setting one,
    // does not pay for.
    void SetWeldRule(const WeldRule& rule);
    // What the rule has merged since the lists were last emptied; zeros
    // unless a rule was set.
    const WeldStatistics& Welds() const noexcept { return FWelds; }

    // Room for this many vertices and texture coordinates, so that a run of
    // that size allocates nothing more. The lookup's table is laid out, and
    // the vertex lists' room faulted in, on the workers, if any.
    void Reserve(std::size_t vertexCount, std::size_t uvCount, WorkerPool* workers = nullptr);

    // x, y and z are the coordinates as the decimal text gave them
    // (FloatViaDecimalText). Returns the number of the matching vertex, or
    // records a new one under the next number. Throws EOverflow, with nothing
    // changed, when the key is out of range.
    std::int32_t AddVertex(float x, float y, float z) { return AddVertex(Prepare(x, y, z)); }
    // The same in two steps: Prepare never throws, and changes nothing; it
    // reads only the rule, so points may be prepared on any thread that
    // computes under the extension's control word while no rule is set.
    PreparedPoint Prepare(float x, float y, float z) const;
    // Prepare for points[0], points[step], ... below count (each with x, y
    // and z) into the same places of prepared. The keys' sums are formed a
    // run of points at a time and read back after the run: reading an
    // extended value right after storing it waits for the store.
    template <typename Point>
    void PrepareEach(const Point* points, int count, int step, PreparedPoint* prepared) const;
    // Prepare, given the key's sum (VertexKeySum) formed already.
    PreparedPoint PrepareWithSum(float x, float y, float z, const long double& keySum) const;
    // Starts loading the slot that AddVertex will look at for the point first.
    // Unguarded, on an integer address: GCC drops a prefetch behind a test
    // of the table's size, and a prefetch of any address is harmless.
    void PrefetchSlot(const PreparedPoint& point) const {
        const std::size_t slot = static_cast<std::size_t>(point.hash) & (FKeySlots.size() - 1);
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(FKeySlots.data()) + slot * sizeof(KeySlot)));
    }
    std::int32_t AddVertex(const PreparedPoint& point);

    // Appends one texture coordinate pair; its number is its position.
    void AddUV(float u, float v);
    // Appends count pairs for the caller to fill in, every one of them
    // before the list is read; returns the first of them.
    UVObject* AppendUVs(std::size_t count);

    std::size_t VertexCount() const noexcept { return FVertexList.size(); }
    std::size_t UVCount() const noexcept { return FUVList.size(); }
    const vector3fObject& Vertex(std::size_t number) const { return FVertexList[number]; }
    const UVObject& UV(std::size_t number) const { return FUVList[number]; }

    // Empties both lists, ready for the next run; their memory stays.
    void Clear() noexcept;
    // Empties both lists and gives their memory back.
    void Release() noexcept;

protected:
    // Entry i is the vertex numbered i, with the coordinates of its first
    // insertion; so the list is always in CompareVertexIndex order.
    std::vector<vector3fObject, UninitializedAllocator<vector3fObject>> FVertexList;
    // In order of addition; equal pairs are not merged.
    std::vector<UVObject, UninitializedAllocator<UVObject>> FUVList;

private:
    struct KeySlot {
        std::uint32_t tag;         // high half of the key's hash
        std::int32_t firstVertex;  // lowest-numbered vertex with the key; -1: free
    };

    std::int32_t MatchOrAppend(std::int32_t firstVertex, const vector3fObject& probe, long double resolution);
    std::int32_t MatchOrAppendByPosition(const vector3fObject& probe);
    // The point joined the vertex; counts it when it lies elsewhere.
    void NoteJoined(const vector3fObject& vertex, const vector3fObject& probe);
    std::int32_t AppendVertex(const vector3fObject& probe);
    void RehashKeySlots(std::size_t slotCount);

    // Open addressing with linear probing; a power of two, at most half full.
    std::vector<KeySlot, UninitializedAllocator<KeySlot>> FKeySlots;
    std::size_t FKeyCount = 0;
    // Per vertex: the next higher-numbered vertex with the same key, or -1.
    std::vector<std::int32_t, UninitializedAllocator<std::int32_t>> FNextWithSameKey;

    WeldRule FWeldRule;
    bool FCountWelds = false;
    PositionGrid FPositions;  // only for the rules by position
    WeldStatistics FWelds;
    // The points counted in FWelds.welded; -0 and +0 are one.
    std::set<std::tuple<float, float, float>> FWeldedPoints;
};

template <typename Point>
void VertexIndex::PrepareEach(const Point* points, int count, int step, PreparedPoint* prepared) const {
    constexpr int kRun = 16;
    long double sums[kRun];
    for (int first = 0; first < count; first += kRun * step) {
        const int end = count - first > kRun * step ? first + kRun * step : count;
        int k = 0;
        for (int p = first; p < end; p += step) sums[k++] = VertexKeySum(points[p].x, points[p].y, points[p].z);
        k = 0;
        for (int p = first; p < end; p += step)
            prepared[p] = PrepareWithSum(points[p].x, points[p].y, points[p].z, sums[k++]);
    }
}
