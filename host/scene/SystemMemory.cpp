#include "host/scene/SystemMemory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace vornhost {

#if defined(__linux__) && !defined(VORNHOST_ASAN)

namespace {

constexpr size_t kPageBytes = 4096;

uintptr_t RoundUp(uintptr_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

SystemRegion AcquireSystemRegion(size_t bytes) {
    if (bytes > SIZE_MAX - 2 * kRegionAlignment) return {};
    bytes = RoundUp(bytes, kPageBytes);
    // Over-map by one alignment and give back the ends that lie outside.
    const size_t mapped = bytes + kRegionAlignment;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return {};
    char* const start = static_cast<char*>(raw);
    char* const base = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(start), kRegionAlignment));
    if (base != start) munmap(start, static_cast<size_t>(base - start));
    char* const end = base + bytes;
    const size_t tail = static_cast<size_t>(start + mapped - end);
    if (tail != 0) munmap(end, tail);
    // Only advice: without transparent huge pages the region still works.
    madvise(base, bytes, MADV_HUGEPAGE);
    return {base, true};
}

void ReleaseSystemRegion(void* base, size_t bytes) {
    if (base != nullptr) munmap(base, RoundUp(bytes, kPageBytes));
}

#elif defined(_WIN32)

namespace {

// Wine maps an allocation with one unit to spare and keeps its first aligned
// part; placed right below an aligned region, it leaves a unit free above it
// that none of its later allocations fits. Slab chunks are one unit each, so
// half the address space they took was lost that way: the next region tries
// that unit first.
char* unitAbove = nullptr;

void* Commit(void* address, size_t bytes) {
    return VirtualAlloc(address, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

}  // namespace

SystemRegion AcquireSystemRegion(size_t bytes) {
    // Committed pages read as zero; the base lies on an allocation unit.
    void* base = unitAbove != nullptr ? Commit(unitAbove, bytes) : nullptr;
    unitAbove = nullptr;
    if (base == nullptr && (base = Commit(nullptr, bytes)) != nullptr) {
        unitAbove = static_cast<char*>(base) + (bytes + kRegionAlignment - 1) / kRegionAlignment * kRegionAlignment;
    }
    return {base, true};
}

void ReleaseSystemRegion(void* base, size_t) {
    if (base != nullptr) VirtualFree(base, 0, MEM_RELEASE);
}

#else

SystemRegion AcquireSystemRegion(size_t bytes) {
    return {::operator new (bytes, std::align_val_t{kRegionAlignment}, std::nothrow), false};
}

void ReleaseSystemRegion(void* base, size_t) {
    if (base != nullptr) ::operator delete (base, std::align_val_t{kRegionAlignment});
}

#endif

}  // namespace vornhost
