/*
 * Runs the pool's tests on several thread counts, then checks separately how items are split into
 * chunks. The pool tests count runs in atomics that the tasks capture by reference, and read them
 * once the batch has ended. They cover both ways of running a batch: ForEachChunk in one call, and
 * BeginChunks followed by FinishChunks.
 */
#include "parallel/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bridge/FPU.h"
#include "parallel/FillOnWorkers.h"

namespace {

class WorkerPoolTest : public testing::TestWithParam<int> {};

TEST_P(WorkerPoolTest, RunsEveryChunkOnceAndIsReusable) {
    WorkerPool pool(GetParam());
    // A requested count below one still reports one thread, so 0 and 1 both take the path without
    // workers.
    EXPECT_EQ(pool.Threads(), GetParam() < 1 ? 1 : GetParam());
    for (int64_t chunks : {0, 1, 3, 1000}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(chunks));
        pool.ForEachChunk(chunks, [&](int64_t i) { runs[static_cast<size_t>(i)]++; });
        for (int64_t i = 0; i < chunks; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)], 1) << chunks << " chunks, " << i;
    }
}

TEST_P(WorkerPoolTest, EveryChunkComputesUnderTheExtensionsControlWord) {
    LoadControlWord(0x037F);
    InitFPU();
    WorkerPool pool(GetParam());
    std::atomic<int> others{0};
    // A mismatch is only counted inside the chunk and checked afterwards on the calling thread.
    pool.ForEachChunk(64, [&](int64_t) {
        if ((CurrentControlWord() & kControlWordMeaningfulBits) != kExtensionControlWord) others++;
    });
    EXPECT_EQ(others, 0);
}

TEST_P(WorkerPoolTest, RethrowsAChunksErrorAndStaysUsable) {
    WorkerPool pool(GetParam());
    EXPECT_THROW(pool.ForEachChunk(100,
                                   [](int64_t i) {
                                       if (i == 7) throw std::runtime_error("chunk 7");
                                   }),
                 std::runtime_error);
    // The same pool must run a fresh batch in full, with nothing left over from the failed one.
    std::atomic<int> runs{0};
    pool.ForEachChunk(10, [&](int64_t) { runs++; });
    EXPECT_EQ(runs, 10);
}

// Begun chunks run on the workers while the caller is away; with no worker,
// all of them in FinishChunks. Either way each once, under the control word.
TEST_P(WorkerPoolTest, BegunChunksRunWithoutTheCallerUntilFinished) {
    LoadControlWord(0x037F);
    WorkerPool pool(GetParam());
    constexpr int64_t kChunks = 200;
    std::vector<std::atomic<int>> runs(kChunks);
    std::atomic<int> done{0};
    std::atomic<int> others{0};
    const std::function<void(int64_t)> task = [&](int64_t i) {
        if ((CurrentControlWord() & kControlWordMeaningfulBits) != kExtensionControlWord) others++;
        runs[static_cast<size_t>(i)]++;
        done++;
    };
    pool.FinishChunks();  // no batch: nothing to wait for
    pool.BeginChunks(kChunks, task);
    if (pool.Threads() > 1) {
        // The deadline turns stalled workers into a failed expectation instead of an endless loop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (done < kChunks && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        EXPECT_EQ(done, kChunks) << "the workers alone take every chunk";
    } else {
        // Without workers, BeginChunks must return before any chunk has run.
        EXPECT_EQ(done, 0);
    }
    // Set only now, so chunks on workers can't have relied on this thread's call. With no workers
    // the chunks run here inside FinishChunks, so it must come first.
    InitFPU();
    pool.FinishChunks();
    for (int64_t i = 0; i < kChunks; ++i) ASSERT_EQ(runs[static_cast<size_t>(i)], 1) << i;
    EXPECT_EQ(others, 0);
}

TEST_P(WorkerPoolTest, FinishingRethrowsABegunChunksErrorAndStaysUsable) {
    WorkerPool pool(GetParam());
    const std::function<void(int64_t)> failing = [](int64_t i) {
        if (i == 3) throw std::runtime_error("chunk 3");
    };
    pool.BeginChunks(50, failing);
    EXPECT_THROW(pool.FinishChunks(), std::runtime_error);
    // The error is delivered once: a second finish has no batch and must not throw again.
    pool.FinishChunks();
    std::atomic<int> runs{0};
    pool.ForEachChunk(10, [&](int64_t) { runs++; });
    EXPECT_EQ(runs, 10);
}

// Every item of the range written, whatever the chunks; nothing past it.
TEST_P(WorkerPoolTest, FillOnWorkersWritesExactlyTheRange) {
    WorkerPool pool(GetParam());
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3} * 65536 + 5}) {
        SCOPED_TRACE(count);
        // The extra last item keeps its 7 unless the fill runs past the range. For a count of 0 it
        // is the only item.
        std::vector<int> items(count + 1, 7);
        FillOnWorkers(items.data(), count, -1, &pool);
        EXPECT_EQ(std::count(items.begin(), items.end(), -1), static_cast<std::ptrdiff_t>(count));
        EXPECT_EQ(items.back(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkerPoolTest, testing::Values(0, 1, 2, 8));

TEST(ChunkRangeTest, ChunksCoverTheItemsWithoutGapOrOverlap) {
    for (int64_t count : {1, 7, 1000003}) {
        for (int64_t chunks : {1, 3, 64}) {
            int64_t next = 0;
            for (int64_t i = 0; i < chunks; ++i) {
                const ChunkRange range = RangeOfChunk(count, chunks, i);
                // Each range must start where the previous one ended, and the last must end at the
                // count. Empty ranges are allowed: 1 item in 64 chunks leaves 63 of them empty.
                ASSERT_EQ(range.begin, next);
                ASSERT_LE(range.begin, range.end);
                next = range.end;
            }
            EXPECT_EQ(next, count);
        }
    }
}

}  // namespace
