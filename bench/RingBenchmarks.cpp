// The first pass's ring building and the later passes' corner check, alone,
// on the subdivision's result with its face adjacency, on one thread and on
// eight. first_ms is the first iteration's time, into fresh memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchShapes.h"
#include "bridge/tsxTypes.h"
#include "mesh/CornerArray.h"
#include "mesh/FirstCornerTable.h"
#include "mesh/NeighbourList.h"
#include "mesh/RecordFaces.h"
#include "parallel/WorkerPool.h"

namespace {

using benchshapes::Shape;

// The face pointers and counts of a divided mesh, read once before timing so that the timed steps
// do not ask the host library for them.
struct RingInput {
    FaceRecord** faces;
    int32_t faceCount;
    int32_t vertexCount;
};

RingInput InputOf(const Shape& shape) {
    const tsxHandle divided = benchshapes::DividedOf(shape);
    // Adjacency is computed here, before the face array is taken and outside the timed steps.
    tsx::tsxPolyhComputeFaceAdjacency(divided);
    return {tsx::tsxPolyhGetFaceptrArray(divided), tsx::tsxPolyhGetNbrFaces(divided), tsx::tsxPolyhGetNbrVxs(divided)};
}

// One thread means no pool at all: an argument of 1 gives a null pointer, which the steps receive
// through pool.get(), and 8 gives a WorkerPool built with 8.
std::unique_ptr<WorkerPool> PoolOf(const benchmark::State& state) {
    return state.range(0) > 1 ? std::make_unique<WorkerPool>(static_cast<int>(state.range(0))) : nullptr;
}

// Runs the step once outside the benchmark loop for first_ms, then times the loop. The step works
// on containers that its caller owns, so the loop's runs reuse what the first one left in them.
template <typename Step>
void TimeSteps(benchmark::State& state, const Step& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) step();
}

// What the first pass of a 64-bit run does: the compact copy of the
// corners, then the rings over it.
void RingBuildBenchmark(benchmark::State& state, const Shape* shape) {
    const RingInput input = InputOf(*shape);
    const std::unique_ptr<WorkerPool> pool = PoolOf(state);
    CornerArray corners;
    NeighbourList rings;
    TimeSteps(state, [&] { rings.Build(input.faces, input.faceCount, input.vertexCount, corners, pool.get()); });
    // The library multiplies this by the iterations and divides by the time: 1000 vertices over 10
    // iterations in 0.5 s show as 20000 per second.
    state.counters["vertices"] = benchmark::Counter(input.vertexCount, benchmark::Counter::kIsIterationInvariantRate);
}

// What a 32-bit pass on threads does: the rings over the host's records.
void RingBuildFromRecordsBenchmark(benchmark::State& state, const Shape* shape) {
    const RingInput input = InputOf(*shape);
    const std::unique_ptr<WorkerPool> pool = PoolOf(state);
    FirstCornerTable firstCorners;
    NeighbourList rings;
    TimeSteps(state, [&] {
        // The table comes first because the ring build takes it as input. It is given no pool, so
        // only the second call can use the threads.
        firstCorners.Build(input.faces, input.faceCount, input.vertexCount);
        rings.Build(RecordFaces(input.faces, input.faceCount), firstCorners, input.vertexCount, pool.get());
    });
    state.counters["vertices"] = benchmark::Counter(input.vertexCount, benchmark::Counter::kIsIterationInvariantRate);
}

void CornerCopyBenchmark(benchmark::State& state, const Shape* shape) {
    const RingInput input = InputOf(*shape);
    const std::unique_ptr<WorkerPool> pool = PoolOf(state);
    CornerArray corners;
    TimeSteps(state, [&] { corners.Build(input.faces, input.faceCount, input.vertexCount, pool.get()); });
}

void CornerMatchesBenchmark(benchmark::State& state, const Shape* shape) {
    const RingInput input = InputOf(*shape);
    const std::unique_ptr<WorkerPool> pool = PoolOf(state);
    CornerArray corners;
    // Copied before timing, from the same records the check then reads, so a match is expected.
    corners.Build(input.faces, input.faceCount, input.vertexCount, pool.get());
    TimeSteps(state, [&] {
        // A mismatch marks the benchmark as failed, so that the time of an unsuccessful check is
        // not taken for a result.
        if (!corners.Matches(input.faces, input.faceCount, pool.get())) state.SkipWithError("no match");
    });
}

}  // namespace

void RegisterRingBenchmarks() {
    // The pointer is kept until the benchmarks run, after this function has returned, so it must
    // refer to the shared table and not to a local copy.
    const Shape* shape = &benchshapes::kShapes[2];
    using Function = void (*)(benchmark::State&, const Shape*);
    const struct {
        const char* name;
        Function function;
    } kSteps[] = {{"Rings/build", RingBuildBenchmark},
                  {"Rings/build_from_records", RingBuildFromRecordsBenchmark},
                  {"Rings/corner_copy", CornerCopyBenchmark},
                  {"Rings/corner_matches", CornerMatchesBenchmark}};
    for (const auto& [name, benchmarkOf] : kSteps) {
        // The argument and the clock are appended to this name, as in
        // Rings/build/<shape>/threads:8/real_time.
        benchmark::RegisterBenchmark((std::string(name) + "/" + shape->name).c_str(), benchmarkOf, shape)
            ->ArgName("threads")
            ->Arg(1)
            ->Arg(8)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
