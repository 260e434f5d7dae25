/*
 * Threads draw chunk numbers from one counter under the mutex and run the chunks with it released.
 * A new generation wakes the workers, and the caller draws from the same counter in FinishChunks.
 * It then waits until no thread is busy before it lets go of the task, which the pool holds only
 * by pointer.
 */
#include "parallel/WorkerPool.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "bridge/FPU.h"

WorkerPool::WorkerPool(int threads) {
    workers_.reserve(threads > 1 ? static_cast<size_t>(threads - 1) : 0);
    for (int i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            // No room for another thread's stack: the work is the same with fewer.
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        // Set under the lock, or a worker between testing its condition and falling asleep could
        // miss the notification and join would hang.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

int WorkerPool::MachineThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void WorkerPool::ForEachChunk(int64_t chunks, const std::function<void(int64_t)>& task) {
    if (chunks <= 0) return;
    if (workers_.empty() || chunks == 1) {
        for (int64_t i = 0; i < chunks; ++i) task(i);
        return;
    }
    BeginChunks(chunks, task);
    FinishChunks();
}

void WorkerPool::BeginChunks(int64_t chunks, const std::function<void(int64_t)>& task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        chunks_ = std::max<int64_t>(chunks, 0);
        nextChunk_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    if (!workers_.empty()) wake_.notify_all();
}

void WorkerPool::FinishChunks() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (task_ == nullptr) return;
    RunChunks(lock);
    done_.wait(lock, [this] { return busy_ == 0 && nextChunk_ >= chunks_; });
    // Cleared under the lock, so a worker that wakes late finds no task rather than a dangling
    // pointer.
    task_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Entered and left with the lock held; counted as busy in between, so that the
// caller cannot return while this thread still holds the task.
void WorkerPool::RunChunks(std::unique_lock<std::mutex>& lock) {
    const std::function<void(int64_t)>& task = *task_;
    ++busy_;
    while (nextChunk_ < chunks_) {
        const int64_t chunk = nextChunk_++;
        lock.unlock();
        try {
            task(chunk);
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            // Using up the counter keeps every thread from drawing another chunk; the loop then
            // ends with the lock held, as after a normal chunk.
            nextChunk_ = chunks_;
            continue;
        }
        lock.lock();
    }
    --busy_;
    if (busy_ == 0) done_.notify_all();
}

void WorkerPool::WorkerLoop() {
    // A thread starts with the system's control word (on Windows a 53-bit
    // significand); every chunk computes as the extension's own thread does.
    InitFPU();
    int64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The generation keeps a worker from entering a batch twice; the task test keeps it out of
        // one already finished.
        wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && task_ != nullptr); });
        if (stopping_) return;
        seen = generation_;
        RunChunks(lock);
    }
}

void ForEachChunk(WorkerPool* pool, int64_t chunks, const std::function<void(int64_t)>& task) {
    if (pool != nullptr) {
        pool->ForEachChunk(chunks, task);
    } else {
        for (int64_t i = 0; i < chunks; ++i) task(i);
    }
}

int64_t ChunkCountFor(const WorkerPool& pool, int64_t count, int64_t minimumItems) {
    if (count <= 0) return 0;
    const int64_t wanted = static_cast<int64_t>(pool.Threads()) * 8;
    // With 4 threads, 100000 items and a minimum of 16384, wanted is 32 and largest 6, so 6
    // chunks.
    const int64_t largest = std::max<int64_t>(1, count / std::max<int64_t>(1, minimumItems));
    return std::min(wanted, largest);
}
