// Fills a large array of fresh memory on every thread of a pool: the first
// write to each page faults it in and has the system zero it, and on many
// threads those faults run side by side instead of one after another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "parallel/PoolRanges.h"

// Writes value into items[0, count); workers: null to fill on this thread.
template <class T>
void FillOnWorkers(T* items, std::size_t count, const T& value, WorkerPool* workers) {
    constexpr int64_t kItemsPerRange = int64_t{1} << 16;
    ForEachRange(workers, static_cast<int64_t>(count), kItemsPerRange,
                 [&](int64_t begin, int64_t end) { std::fill(items + begin, items + end, value); });
}
