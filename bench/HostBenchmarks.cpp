// The host calls that weigh most in a smoothing pass, alone, on the
// subdivision's result: the deep copy (with the deletion of the copy, not
// timed) and the face adjacency; and a run of passes with the smoothing
// itself left out, as the extension makes the calls. Each on the host's
// own thread and on a pool of 8, as vornsh melt hands it its pool.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchShapes.h"
#include "bridge/tsxTypes.h"
#include "host/scene/Host.h"
#include "parallel/WorkerPool.h"

namespace {

using benchshapes::Shape;

// The host computes on a pool of state.range(0) threads while this lives.
class HostThreads {
public:
    explicit HostThreads(const benchmark::State& state) : workers_(static_cast<int>(state.range(0))) {
        vornhost::CurrentHost().SetWorkers(&workers_);
    }
    ~HostThreads() { vornhost::CurrentHost().SetWorkers(nullptr); }
    HostThreads(const HostThreads&) = delete;
    HostThreads& operator=(const HostThreads&) = delete;

private:
    WorkerPool workers_;
};

void ReportFaces(benchmark::State& state, tsxHandle polyhedron) {
    state.counters["faces"] =
        benchmark::Counter(tsx::tsxPolyhGetNbrFaces(polyhedron), benchmark::Counter::kIsIterationInvariantRate);
}

void CopyBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle divided = benchshapes::DividedOf(*shape);
    const HostThreads threads(state);
    double deleting = 0;
    for (auto _ : state) {
        tsxHandle copy = 0;
        tsx::tsxGNodeCopy(divided, &copy);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        tsx::tsxSobjDelete(copy);
        deleting += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    ReportFaces(state, divided);
    state.counters["delete_ms"] = deleting / static_cast<double>(state.iterations());
}

void AdjacencyBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle divided = benchshapes::DividedOf(*shape);
    const HostThreads threads(state);
    for (auto _ : state) tsx::tsxPolyhComputeFaceAdjacency(divided);
    ReportFaces(state, divided);
}

// Per iteration one pass's host calls: copy the input, its adjacency, delete
// it, the copy being the next pass's input. The first input is a copy of the
// subdivision's result, made as the first pass makes it.
void PassCallsBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle divided = benchshapes::DividedOf(*shape);
    const HostThreads threads(state);
    tsxHandle input = 0;
    // The first pass's copy, of records handed out, and its adjacency: known
    // unchanged by their hash, and the copy's with them.
    const auto firstCopy = std::chrono::steady_clock::now();
    tsx::tsxGNodeCopy(divided, &input);
    const auto first = std::chrono::steady_clock::now();
    tsx::tsxPolyhComputeFaceAdjacency(divided);
    const auto firstEnd = std::chrono::steady_clock::now();
    state.counters["first_copy_ms"] = std::chrono::duration<double, std::milli>(first - firstCopy).count();
    state.counters["first_adjacency_ms"] = std::chrono::duration<double, std::milli>(firstEnd - first).count();
    double copying = 0;
    double adjacency = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        tsxHandle copy = 0;
        tsx::tsxGNodeCopy(input, &copy);
        auto end = std::chrono::steady_clock::now();
        copying += std::chrono::duration<double, std::milli>(end - start).count();
        start = end;
        tsx::tsxPolyhComputeFaceAdjacency(input);
        tsx::tsxPolyhGetFaceptrArray(input);  // the ring walk's look, which hands the records out
        end = std::chrono::steady_clock::now();
        adjacency += std::chrono::duration<double, std::milli>(end - start).count();
        tsx::tsxSobjDelete(input);
        input = copy;
    }
    tsx::tsxSobjDelete(input);
    ReportFaces(state, divided);
    state.counters["copy_ms"] = copying / static_cast<double>(state.iterations());
    state.counters["adjacency_ms"] = adjacency / static_cast<double>(state.iterations());
}

}  // namespace

void RegisterHostBenchmarks() {
    for (const Shape& shape : benchshapes::kShapes) {
        benchmark::RegisterBenchmark((std::string("HostCopy/") + shape.name).c_str(), CopyBenchmark, &shape)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("HostAdjacency/") + shape.name).c_str(), AdjacencyBenchmark, &shape)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("HostPassCalls/") + shape.name).c_str(), PassCallsBenchmark, &shape)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
