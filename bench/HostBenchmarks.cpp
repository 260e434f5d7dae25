// The host calls that weigh most in a smoothing pass, alone, on the
// subdivision's result: the deep copy (with the deletion of the copy, not
// timed) and the face adjacency.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchShapes.h"
#include "bridge/tsxTypes.h"

namespace {

using benchshapes::Shape;

void ReportFaces(benchmark::State& state, tsxHandle polyhedron) {
    state.counters["faces"] =
        benchmark::Counter(tsx::tsxPolyhGetNbrFaces(polyhedron), benchmark::Counter::kIsIterationInvariantRate);
}

void CopyBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle divided = benchshapes::DividedOf(*shape);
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
    for (auto _ : state) tsx::tsxPolyhComputeFaceAdjacency(divided);
    ReportFaces(state, divided);
}

}  // namespace

void RegisterHostBenchmarks() {
    for (const Shape& shape : benchshapes::kShapes) {
        benchmark::RegisterBenchmark((std::string("HostCopy/") + shape.name).c_str(), CopyBenchmark, &shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("HostAdjacency/") + shape.name).c_str(), AdjacencyBenchmark, &shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
