// The address space that slab chunks take from Windows (and Wine). A 32-bit
// host holds millions of records in them, so a chunk must cost its own
// allocation unit and no more.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host/scene/SystemMemory.h"

namespace {

using vornhost::kRegionAlignment;

struct Reservation {
    char* base;
    size_t bytes;
};

// Reserves blocks of each size, largest first, until the address space has
// none left, and gives them back at the end.
class FullAddressSpace {
public:
    FullAddressSpace() {
        // Grown before the space runs out: at most one block per unit.
        blocks_.reserve((size_t{2} << 30) / kRegionAlignment);
        for (size_t bytes : {size_t{64} << 20, kHoleBytes, kRegionAlignment}) {
            while (void* base = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS)) {
                blocks_.push_back({static_cast<char*>(base), bytes});
            }
        }
    }
    ~FullAddressSpace() {
        for (const Reservation& block : blocks_) VirtualFree(block.base, 0, MEM_RELEASE);
    }

    // Gives back the highest block of kHoleBytes; false when there was none.
    bool OpenHole() {
        auto hole = blocks_.end();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            if (it->bytes == kHoleBytes && (hole == blocks_.end() || it->base > hole->base)) hole = it;
        }
        if (hole == blocks_.end()) return false;
        VirtualFree(hole->base, 0, MEM_RELEASE);
        blocks_.erase(hole);
        return true;
    }

    static constexpr size_t kHoleBytes = size_t{2} << 20;

private:
    std::vector<Reservation> blocks_;
};

// Wine maps an allocation with a unit to spare; one chunk at a time, that
// could leave every other unit of the hole free and unusable. (Under Wine the
// hole may hold one unit more: the one it left free above the reserved block.)
TEST(SystemMemory, ChunksFillEveryUnitOfTheLastHole) {
    constexpr size_t kUnits = FullAddressSpace::kHoleBytes / kRegionAlignment;
    std::vector<void*> chunks;
    chunks.reserve(2 * kUnits);
    {
        FullAddressSpace full;
        ASSERT_TRUE(full.OpenHole());
        while (chunks.size() < 2 * kUnits) {
            void* chunk = vornhost::AcquireSystemRegion(kRegionAlignment).base;
            if (chunk == nullptr) break;
            chunks.push_back(chunk);
        }
        for (void* chunk : chunks) vornhost::ReleaseSystemRegion(chunk, kRegionAlignment);
    }
    EXPECT_GE(chunks.size(), kUnits);
}

}  // namespace
