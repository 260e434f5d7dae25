// Faults in, on every thread of a pool, the room a list has reserved beyond
// its records, so that the single thread that later appends them writes to
// mapped memory instead of taking every page fault itself.
#pragma once

#include <vector>

#include "mesh/UninitializedAllocator.h"
#include "parallel/FillOnWorkers.h"
#include "parallel/PoolRanges.h"
#include "parallel/WorkerPool.h"

// The records stay as they are. Nothing happens without a pool of several
// threads: on one thread the appends fault the pages in as cheaply.
template <class T>
void FaultInReservedOnWorkers(std::vector<T, UninitializedAllocator<T>>& items, WorkerPool* workers) {
    if (!Shares(workers)) return;
    const std::size_t size = items.size();
    const std::size_t room = items.capacity() - size;
    if (room == 0) return;
    // Within the capacity, and the allocator adds records unwritten.
    items.resize(items.capacity());
    FillOnWorkers(items.data() + size, room, T{}, workers);
    items.resize(size);
}
