// OBJ reading and writing on a large file, against tinyobjloader reading the
// same text from memory. The file is VORNSH_OBJ_BENCH_FILE, by default the
// peers' closed 1M-quad mesh; the benchmarks skip themselves without it. A
// reading is timed up to its result; freeing the result is not (ours frees a
// block per face, tinyobjloader a few large arrays).
#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "parallel/WorkerPool.h"

namespace {

const std::string& BenchText() {
    static const std::string text = [] {
        const char* path = std::getenv("VORNSH_OBJ_BENCH_FILE");
        if (path == nullptr) return std::string();
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    return text;
}

bool SkipWithoutFile(benchmark::State& state) {
    if (!BenchText().empty()) return false;
    state.SkipWithError("no OBJ file to read (set VORNSH_OBJ_BENCH_FILE)");
    return true;
}

// Counts what it is given and keeps none of it.
class DiscardingBuffer final : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        bytes += static_cast<std::size_t>(count);
        return count;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return traits_type::not_eof(c);
    }
};

void ReadTinyObjLoader(benchmark::State& state) {
    if (SkipWithoutFile(state)) return;
    for (auto _ : state) {
        std::istringstream in(BenchText());
        tinyobj::attrib_t attributes;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        // Polygons kept as they are, as ours keeps them.
        if (!tinyobj::LoadObj(&attributes, &shapes, &materials, &warning, &error, &in, nullptr, false)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(attributes.vertices.data());
        state.PauseTiming();
        attributes = {};
        shapes = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BenchText().size()));
}

void ReadOurs(benchmark::State& state) {
    if (SkipWithoutFile(state)) return;
    WorkerPool workers(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ObjDocument document = ParseObj(BenchText(), "bench.obj", &workers);
        benchmark::DoNotOptimize(document.positions.data());
        state.PauseTiming();
        document = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(BenchText().size()));
}

void WriteOurs(benchmark::State& state) {
    if (SkipWithoutFile(state)) return;
    static const ObjDocument document = ParseObj(BenchText(), "bench.obj");
    WorkerPool workers(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        DiscardingBuffer buffer;
        std::ostream out(&buffer);
        WriteObj(out, document, {}, &workers);
        bytes += buffer.bytes;
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(ReadTinyObjLoader)->Name("ObjRead/tinyobjloader")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadOurs)->Name("ObjRead/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WriteOurs)->Name("ObjWrite/ours")->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
