/*
 * Runs the benchmarks registered here once the library has taken its flags; an unknown argument
 * exits with 1.
 */
#include <benchmark/benchmark.h>

void RegisterMeltBenchmarks();
void RegisterHostBenchmarks();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterMeltBenchmarks();
    RegisterHostBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
