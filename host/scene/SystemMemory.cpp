#include "host/scene/SystemMemory.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace vornhost {

#if defined(__linux__) && !defined(VORNHOST_ASAN)

namespace {

uintptr_t RoundUp(uintptr_t value, size_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

#if UINTPTR_MAX > UINT32_MAX

// From the heap: a region given back serves whatever the process asks for
// next, the mesh core's lists and the command's documents included, and what
// they give back serves the next region, in pages already faulted in rather
// than fresh ones for the kernel to zero (KeepFreedMemory). A region ends
// where the heap's bookkeeping of the next one begins, so that regions taken
// one after another lie back to back on their alignment.
// No huge-page advice: where the kernel compacts memory for advised regions
// as it faults them in, a melt of 4M quads spent seconds there, more than
// small pages cost it in faults and TLB misses together.
SystemRegion AcquireSystemRegion(size_t bytes) {
    if (bytes > SIZE_MAX - 2 * kRegionAlignment) return {};
    bytes = RoundUp(bytes + kRegionBookkeepingBytes, kRegionAlignment) - kRegionBookkeepingBytes;
    return {std::aligned_alloc(kRegionAlignment, bytes), false};
}

void ReleaseSystemRegion(void* base, size_t) { std::free(base); }

void KeepFreedMemory() {
    // Every block from the heap, none mapped on its own, and the heap's top
    // never trimmed.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

#else

namespace {

constexpr size_t kPageBytes = 4096;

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

// A 32-bit process keeps no address space that a block of another size
// could need.
void KeepFreedMemory() {}

#endif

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

// Address space is what a 32-bit process runs short of: none is kept.
void KeepFreedMemory() {}

#else

SystemRegion AcquireSystemRegion(size_t bytes) {
    return {::operator new (bytes, std::align_val_t{kRegionAlignment}, std::nothrow), false};
}

void ReleaseSystemRegion(void* base, size_t) {
    if (base != nullptr) ::operator delete (base, std::align_val_t{kRegionAlignment});
}

void KeepFreedMemory() {}

#endif

}  // namespace vornhost
