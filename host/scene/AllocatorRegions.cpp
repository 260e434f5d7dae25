#include "host/scene/AllocatorRegions.h"

#include <bit>
#include <new>

namespace vornhost {

namespace {

// User-space addresses of both targets fit in these bits; a region beyond
// them is refused rather than mapped.
constexpr unsigned kAddressBits = sizeof(void*) == 8 ? 47 : 32;
constexpr unsigned kUnitShift = std::countr_zero(kRegionAlignment);
constexpr uintptr_t kUnitCount = uintptr_t{1} << (kAddressBits - kUnitShift);

// One bit per kRegionAlignment unit of the address space, set where a region
// starts: megabytes of zero-initialised storage, of which only the pages
// covering addresses in use are ever touched.
uint64_t regionStarts[kUnitCount / 64];

uintptr_t UnitOf(const void* address) { return reinterpret_cast<uintptr_t>(address) >> kUnitShift; }

bool StartsRegion(uintptr_t unit) { return unit < kUnitCount && ((regionStarts[unit / 64] >> (unit % 64)) & 1) != 0; }

void MarkStart(uintptr_t unit, bool starts) {
    const uint64_t bit = uint64_t{1} << (unit % 64);
    if (starts) {
        regionStarts[unit / 64] |= bit;
    } else {
        regionStarts[unit / 64] &= ~bit;
    }
}

}  // namespace

RegionHeader* AcquireRegion(size_t bytes, uint32_t sizeClass) {
    const SystemRegion system = AcquireSystemRegion(bytes);
    if (system.base == nullptr) return nullptr;
    const uintptr_t unit = UnitOf(system.base);
    if (unit >= kUnitCount) {
        ReleaseSystemRegion(system.base, bytes);
        return nullptr;
    }
    MarkStart(unit, true);
    return new (system.base) RegionHeader{bytes, sizeClass, system.zeroed, nullptr, nullptr, nullptr, nullptr, 0};
}

void ReleaseRegion(RegionHeader* region) {
    MarkStart(UnitOf(region), false);
    ReleaseSystemRegion(region, region->bytes);
}

RegionHeader* FindRegion(const void* address) {
    const uintptr_t unit = UnitOf(address);
    return StartsRegion(unit) ? reinterpret_cast<RegionHeader*>(unit << kUnitShift) : nullptr;
}

}  // namespace vornhost
