// The subdivision and one smoothing pass with every host call they make, on
// the in-process host. Counters: faces and vertices per second, the peak
// resident size against the bytes of the host arrays involved, and for the
// subdivision its first run in the process (cold memory when the benchmark
// runs alone), that run's own peak, and the time to delete each result,
// which is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "bench/BenchShapes.h"
#include "bench/MemoryFigures.h"
#include "bench/NullMeltCore.h"
#include "bridge/tsxTypes.h"
#include "host/scene/Host.h"

namespace {

using benchshapes::Shape;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void ReportMemory(benchmark::State& state, size_t hostBytes, bool peakRestarted, const char* prefix = "",
                  size_t peakBytes = benchfigures::PeakResidentBytes()) {
    const auto peak = static_cast<double>(peakBytes);
    const std::string name(prefix);
    state.counters["host_MB"] = static_cast<double>(hostBytes) / 1e6;
    state.counters[name + "peak_MB"] = peak / 1e6;
    // Without a restart the peak may be an earlier benchmark's.
    if (peakRestarted) state.counters[name + "peak_ratio"] = peak / static_cast<double>(hostBytes);
}

void ReportRates(benchmark::State& state, double faces, double vertices) {
    state.counters["faces"] = benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["vertices"] = benchmark::Counter(vertices, benchmark::Counter::kIsIterationInvariantRate);
}

void QuadDivBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle source = benchshapes::SourceOf(*shape);
    const bool peakRestarted = benchfigures::RestartPeakResident();
    NullMeltCore core;

    // The first run's peak is what one subdivision in a fresh process needs;
    // the repeats' also holds what the host and the heap kept of the results
    // deleted before them for the next one to reuse.
    struct FirstRun {
        double milliseconds;
        size_t peakBytes;
    };
    static std::map<const Shape*, FirstRun> firstRun;
    if (!firstRun.contains(shape)) {
        const Clock::time_point start = Clock::now();
        core.QuadDiv(source);
        firstRun[shape] = {MillisecondsSince(start), benchfigures::PeakResidentBytes()};
        vornhost::CurrentHost().Delete(core.LastResult());
    }

    double deleting = 0;
    size_t hostBytes = 0;
    for (auto _ : state) {
        core.QuadDiv(source);
        state.PauseTiming();
        hostBytes = benchfigures::HostArrayBytes(source) + benchfigures::DividedHostArrayBytes(core.LastDivide());
        const Clock::time_point start = Clock::now();
        vornhost::CurrentHost().Delete(core.LastResult());
        deleting += MillisecondsSince(start);
        state.ResumeTiming();
    }
    ReportRates(state, core.LastDivide().sourceFaces, core.LastDivide().vertices);
    ReportMemory(state, hostBytes, peakRestarted, "repeat_");
    ReportMemory(state, hostBytes, peakRestarted, "", firstRun[shape].peakBytes);
    state.counters["first_ms"] = firstRun[shape].milliseconds;
    state.counters["delete_ms"] = deleting / static_cast<double>(state.iterations());
}

// Each pass copies the selection, smooths the copy and deletes its input, so
// the iterations run on one another's output.
void SmoothingPassBenchmark(benchmark::State& state, const Shape* shape) {
    const tsxHandle source = benchshapes::SourceOf(*shape);
    NullMeltCore core;
    core.QuadDiv(source);
    core.subDivide = false;
    core.smooth = true;
    core.passes = 1;
    core.tension = 50;
    const bool peakRestarted = benchfigures::RestartPeakResident();

    for (auto _ : state) core.Melt();

    const tsxHandle output = core.LastResult();
    ReportRates(state, tsx::tsxPolyhGetNbrFaces(output), tsx::tsxPolyhGetNbrVxs(output));
    // The input and its copy live together until the pass deletes the input.
    ReportMemory(state, 2 * benchfigures::HostArrayBytes(output), peakRestarted);
    vornhost::CurrentHost().Delete(output);
}

}  // namespace

void RegisterMeltBenchmarks() {
    for (const Shape& shape : benchshapes::kShapes) {
        benchmark::RegisterBenchmark((std::string("QuadDiv/") + shape.name).c_str(), QuadDivBenchmark, &shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const Shape& shape : benchshapes::kShapes) {
        benchmark::RegisterBenchmark((std::string("SmoothingPass/") + shape.name).c_str(), SmoothingPassBenchmark,
                                     &shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
