/*
 * Remembers the numbers given to corner points and edge midpoints, one line per source vertex.
 * Reset must size the table before any lookup; Edge makes missing entries, while KnowsEdge and
 * HasEdge only search.
 */
#include "mesh/SharedPointCache.h"

#include <utility>

#include "parallel/FillOnWorkers.h"
#include "parallel/HugePages.h"

void SharedPointCache::Reset(int32_t vertexCount, WorkerPool* workers) {
    // Emptied first, so that growing has no old lines to move.
    lines_.clear();
    lines_.resize(vertexCount > 0 ? static_cast<std::size_t>(vertexCount) : 0);
    // Read by vertex number, far apart in a large mesh: with 4 KB pages many
    // reads miss the TLB.
    if (workers != nullptr) AdviseHugePages(lines_.data(), lines_.size() * sizeof(Line));
    // other and number are read only below edgeCount, so a count of 0 makes their contents
    // irrelevant.
    FillOnWorkers(lines_.data(), lines_.size(), Line{-1, 0, {}, {}}, workers);
}

void SharedPointCache::Release() noexcept { decltype(lines_)().swap(lines_); }

int32_t* SharedPointCache::Edge(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    Line& line = lines_[a];
    for (int k = 0; k < line.edgeCount; ++k) {
        if (line.other[k] == b) return &line.number[k];
    }
    if (line.edgeCount == kEdgesPerVertex) return nullptr;
    const int k = line.edgeCount++;
    line.other[k] = b;
    // The entry exists but has no number yet: HasEdge is now true, KnowsEdge still false.
    line.number[k] = -1;
    return &line.number[k];
}

bool SharedPointCache::KnowsEdge(int32_t a, int32_t b) const {
    if (a > b) std::swap(a, b);
    const Line& line = lines_[a];
    for (int k = 0; k < line.edgeCount; ++k) {
        if (line.other[k] == b) return line.number[k] >= 0;
    }
    return false;
}

bool SharedPointCache::HasEdge(int32_t a, int32_t b) const {
    if (a > b) std::swap(a, b);
    const Line& line = lines_[a];
    for (int k = 0; k < line.edgeCount; ++k) {
        if (line.other[k] == b) return true;
    }
    return false;
}
