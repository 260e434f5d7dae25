#include "host/scene/MappedBlocks.h"

#include <cstring>
#include <limits>

namespace vornhost {

namespace {

// Enough for the vertex, texture-coordinate and face pointer arrays of a
// polyhedron and of its copy.
constexpr int kKeptRegions = 6;
RegionHeader* keptRegions[kKeptRegions];

// A kept region serves a block that leaves at most a quarter of it unused.
bool Fits(const RegionHeader& region, size_t bytes) {
    return region.bytes >= bytes && region.bytes - bytes <= region.bytes / 4;
}

// The closest-fitting kept region, taken out of the keep; null when none fits.
RegionHeader* TakeKeptRegion(size_t bytes) {
    RegionHeader** best = nullptr;
    for (RegionHeader*& kept : keptRegions) {
        if (kept != nullptr && Fits(*kept, bytes) && (best == nullptr || kept->bytes < (*best)->bytes)) best = &kept;
    }
    if (best == nullptr) return nullptr;
    RegionHeader* region = *best;
    *best = nullptr;
    return region;
}

}  // namespace

void* AllocateMappedBlock(size_t size, bool zeroed) {
    if (size > std::numeric_limits<size_t>::max() - kRegionHeaderBytes) return nullptr;
    const size_t bytes = kRegionHeaderBytes + size;
    RegionHeader* region = TakeKeptRegion(bytes);
    if (region == nullptr) region = AcquireRegion(bytes, kLargeBlockRegion);
    if (region == nullptr) return nullptr;
    if (zeroed && !region->zeroed) std::memset(RegionPayload(region), 0, size);
    return RegionPayload(region);
}

void ReleaseMappedBlock(RegionHeader* region) {
    region->zeroed = false;
    for (RegionHeader*& kept : keptRegions) {
        if (kept == nullptr) {
            kept = region;
            return;
        }
    }
    ReleaseRegion(region);
}

void ReleaseKeptMappedBlocks() {
    for (RegionHeader*& kept : keptRegions) {
        if (kept != nullptr) ReleaseRegion(kept);
        kept = nullptr;
    }
}

}  // namespace vornhost
