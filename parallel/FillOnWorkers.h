// Fills a large array of fresh memory on every thread of a pool: the first
// write to each page faults it in and has the system zero it, and on many
// threads those faults run side by side instead of one after another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "parallel/WorkerPool.h"

// Writes value into items[0, count); workers: null to fill on this thread.
template <class T>
void FillOnWorkers(T* items, std::size_t count, const T& value, WorkerPool* workers) {
    constexpr int64_t kItemsPerChunk = int64_t{1} << 16;
    const auto total = static_cast<int64_t>(count);
    const int64_t chunks = workers != nullptr ? ChunkCountFor(*workers, total, kItemsPerChunk) : (total > 0 ? 1 : 0);
    ForEachChunk(workers, chunks, [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(total, chunks, chunk);
        std::fill(items + range.begin, items + range.end, value);
    });
}
