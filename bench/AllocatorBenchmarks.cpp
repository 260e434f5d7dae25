// The subdivision's allocation pattern alone: per quad a zeroed corner array
// of five records and a face, all freed afterwards, from the host allocator
// and, for comparison in the same run, from calloc. A first round, not timed,
// takes the memory from the system (first_ms: cold when the benchmark runs
// alone); the timed rounds show reuse.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "host/scene/HostAllocator.h"

namespace {

struct QuadBlocks {
    void* corners;
    void* face;
};

void HostAllocatorRound(std::vector<QuadBlocks>& blocks) {
    for (QuadBlocks& quad : blocks) {
        quad.corners = vornhost::AllocateZeroed(5, sizeof(CornerRecord));
        quad.face = vornhost::AllocateFace();
    }
    for (QuadBlocks& quad : blocks) {
        vornhost::Release(quad.corners);
        vornhost::Release(quad.face);
    }
}

void CallocRound(std::vector<QuadBlocks>& blocks) {
    for (QuadBlocks& quad : blocks) {
        quad.corners = std::calloc(5, sizeof(CornerRecord));
        quad.face = std::calloc(1, sizeof(vornhost::HostFace));
    }
    for (QuadBlocks& quad : blocks) {
        std::free(quad.corners);
        std::free(quad.face);
    }
}

void BlocksBenchmark(benchmark::State& state, void (*round)(std::vector<QuadBlocks>&)) {
    std::vector<QuadBlocks> blocks(static_cast<size_t>(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    round(blocks);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) round(blocks);
    state.counters["quads"] =
        benchmark::Counter(static_cast<double>(blocks.size()), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK_CAPTURE(BlocksBenchmark, host, HostAllocatorRound)
    ->Name("Blocks/host")
    ->Arg(40000)
    ->Arg(400000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BlocksBenchmark, calloc, CallocRound)
    ->Name("Blocks/calloc")
    ->Arg(40000)
    ->Arg(400000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
