// A small fixed pool of threads for work split into independent chunks. The
// calling thread takes part, so a pool of one thread runs everything inline
// and starts no thread at all. Results stay the same for every thread count
// as long as each chunk writes only its own outputs: a caller that combines
// chunks does so in chunk order, after ForEachChunk returns.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // threads counts the caller; less than 1 means 1. Where the system cannot
    // start as many (a limit on threads or address space), the pool has fewer.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Runs task(chunk) for every chunk in [0, chunks), spread over the
    // threads in no fixed order, and returns when all are done. The first
    // exception a chunk throws is rethrown here once the others have ended;
    // chunks not yet started by then are skipped. Not to be called from a
    // chunk of the same pool.
    void ForEachChunk(int64_t chunks, const std::function<void(int64_t chunk)>& task);

    // ForEachChunk in two halves, so that the caller can do other work while
    // the workers take the chunks: BeginChunks hands them out and returns at
    // once; FinishChunks takes part in what is left, waits for the rest and
    // rethrows the first exception a chunk threw. task must live until then.
    // One batch at a time, finished before any other call of the pool or its
    // destruction; FinishChunks without a batch does nothing. A pool of one
    // thread runs every chunk in FinishChunks.
    void BeginChunks(int64_t chunks, const std::function<void(int64_t chunk)>& task);
    void FinishChunks();

    // The machine's threads, at least 1.
    static int MachineThreads();

private:
    void WorkerLoop();
    void RunChunks(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int64_t)>* task_ = nullptr;
    int64_t chunks_ = 0;
    int64_t nextChunk_ = 0;
    int64_t generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

// pool->ForEachChunk, or every chunk in order on this thread when there is no
// pool.
void ForEachChunk(WorkerPool* pool, int64_t chunks, const std::function<void(int64_t chunk)>& task);

// The pool's threads take the chunks while this thread runs beside(); without
// a pool, beside() and then every chunk in order on this thread. When beside
// throws, the chunks end first (task reads and writes what its caller owns),
// and beside's exception is the one that leaves.
template <class Beside>
void ForEachChunkBeside(WorkerPool* pool, int64_t chunks, const std::function<void(int64_t chunk)>& task,
                        const Beside& beside) {
    if (pool == nullptr) {
        beside();
        ForEachChunk(nullptr, chunks, task);
        return;
    }
    pool->BeginChunks(chunks, task);
    try {
        beside();
    } catch (...) {
        try {
            pool->FinishChunks();
        } catch (...) {
        }
        throw;
    }
    pool->FinishChunks();
}

// The half-open range [begin, end) of chunk i when count items are cut into
// chunks of nearly equal size.
struct ChunkRange {
    int64_t begin;
    int64_t end;
};
inline ChunkRange RangeOfChunk(int64_t count, int64_t chunks, int64_t i) {
    return {count * i / chunks, count * (i + 1) / chunks};
}

// How many chunks to cut count items into: enough for every thread to take
// several (so that uneven chunks even out), none smaller than minimumItems.
int64_t ChunkCountFor(const WorkerPool& pool, int64_t count, int64_t minimumItems);
