#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

void RegisterMeltBenchmarks();
void RegisterHostBenchmarks();
void RegisterRingBenchmarks();

namespace {

// Large working arrays (the vertex index's table above all) are reached at
// random; with 4 KB pages nearly every probe misses the TLB. glibc gives its
// mmapped blocks transparent huge pages only when told so at start-up, so the
// program starts itself again with the tunable set, once.
void RestartWithHugePages(char** argv) {
    constexpr const char* kTunables = "glibc.malloc.hugetlb=1";
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current != nullptr && std::strstr(current, "glibc.malloc.hugetlb") != nullptr) return;
    if (current != nullptr && *current != '\0') return;  // the caller's own tunables stay as they are
    setenv("GLIBC_TUNABLES", kTunables, 1);
    execv("/proc/self/exe", argv);
    // Without exec the benchmarks run on 4 KB pages.
}

}  // namespace

int main(int argc, char** argv) {
    RestartWithHugePages(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterMeltBenchmarks();
    RegisterHostBenchmarks();
    RegisterRingBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
