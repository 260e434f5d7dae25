// Work over [0, count) cut into ranges for a pool's threads, or done in one
// range on this thread when there is no pool or it has one thread.
#pragma once

#include <cstdint>

#include "parallel/WorkerPool.h"

// True when work handed to workers runs on more than one thread.
inline bool Shares(const WorkerPool* workers) { return workers != nullptr && workers->Threads() > 1; }

// Calls work(begin, end) for ranges that cover [0, count), none smaller than
// minimumItems unless count is; ranges run in no fixed order.
template <class Work>
void ForEachRange(WorkerPool* workers, int64_t count, int64_t minimumItems, const Work& work) {
    if (count <= 0) return;
    if (!Shares(workers)) {
        work(int64_t{0}, count);
        return;
    }
    const int64_t chunks = ChunkCountFor(*workers, count, minimumItems);
    workers->ForEachChunk(chunks, [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(count, chunks, chunk);
        work(range.begin, range.end);
    });
}
