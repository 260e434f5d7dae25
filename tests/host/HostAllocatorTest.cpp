// The host allocator's blocks on every path: slab classes, malloc'd blocks and,
// natively, blocks of mapped regions of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/HostAllocator.h"
#include "host/scene/MemoryPoisoning.h"
#include "host/scene/SlabBlocks.h"

namespace {

using vornhost::Allocate;
using vornhost::AllocateZeroed;
using vornhost::LiveBlockCount;
using vornhost::Reallocate;
using vornhost::Release;

bool AllZero(const void* block, size_t bytes) {
    const auto* byte = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < bytes; ++i) {
        if (byte[i] != 0) return false;
    }
    return true;
}

// Sizes at the edges of the size classes, of malloc's range and of the mapped one.
class BlockSizes : public testing::TestWithParam<size_t> {};

INSTANTIATE_TEST_SUITE_P(AcrossPaths, BlockSizes,
                         testing::Values(0, 1, 7, 8, 9, 16, 17, 32, 33, 40, 64, 65, 80, 128, 129, 255, 256, 257, 4096,
                                         (size_t{2} << 20) - 1, size_t{3} << 20));

TEST_P(BlockSizes, ZeroedEvenWhenReused) {
    const size_t size = GetParam();
    const size_t before = LiveBlockCount();
    for (int round = 0; round < 3; ++round) {
        void* block = AllocateZeroed(1, size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(AllZero(block, size)) << "round " << round;
        std::memset(block, 0xA5, size);
        EXPECT_EQ(LiveBlockCount(), before + 1);
        Release(block);
    }
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST_P(BlockSizes, AlignedForHostRecords) {
    const size_t size = GetParam();
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(Allocate(size));
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        const auto address = reinterpret_cast<uintptr_t>(block);
        EXPECT_EQ(address % 8, 0u) << size;
        // Beyond the slabs, alignment is malloc's: 8 bytes on 32-bit Windows.
        if (size != 0 && size <= vornhost::kLargestSlabBlock && size % 16 == 0) {
            EXPECT_EQ(address % 16, 0u) << size;
        }
    }
    for (void* block : blocks) Release(block);
}

TEST_P(BlockSizes, LiveBlocksNeverOverlap) {
    const size_t size = GetParam() == 0 ? 1 : GetParam();
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 40; ++i) {
        blocks.push_back(static_cast<unsigned char*>(Allocate(size)));
        std::memset(blocks.back(), i, size);
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(blocks[i][0], i);
        EXPECT_EQ(blocks[i][size - 1], i);
    }
    for (unsigned char* block : blocks) Release(block);
}

// A reused block is zeroed in place; its neighbours, written and live, keep
// every byte.
TEST_P(BlockSizes, ZeroingAReusedBlockLeavesItsNeighbours) {
    const size_t size = GetParam() == 0 ? 1 : GetParam();
    unsigned char* blocks[3];
    for (int i = 0; i < 3; ++i) {
        blocks[i] = static_cast<unsigned char*>(AllocateZeroed(1, size));
        ASSERT_NE(blocks[i], nullptr);
        std::memset(blocks[i], 0xC0 + i, size);
    }
    Release(blocks[1]);
    auto* reused = static_cast<unsigned char*>(AllocateZeroed(1, size));
    ASSERT_NE(reused, nullptr);
    EXPECT_TRUE(AllZero(reused, size));
    for (int i : {0, 2}) {
        for (size_t b = 0; b < size; ++b) ASSERT_EQ(blocks[i][b], 0xC0 + i) << "block " << i << " byte " << b;
    }
    for (unsigned char* block : {blocks[0], reused, blocks[2]}) Release(block);
}

std::set<const void*> RegionsOf(const std::vector<void*>& blocks) {
    std::set<const void*> regions;
    for (void* block : blocks) regions.insert(vornhost::FindRegion(block));
    return regions;
}

TEST(HostAllocator, FreedChunksAreReusedBeforeNewMemory) {
    // Corner arrays of five records over several chunks, fewer than a 32-bit
    // process keeps empty.
    constexpr int kCount = 30000;
    std::vector<void*> first(kCount);
    for (void*& block : first) block = AllocateZeroed(5, sizeof(CornerRecord));
    ASSERT_EQ(std::set<void*>(first.begin(), first.end()).size(), size_t{kCount});
    const std::set<const void*> regions = RegionsOf(first);
    ASSERT_GT(regions.size(), 1u);
    for (void* block : first) Release(block);

    // The same blocks again, then blocks of a smaller class that nothing else
    // uses, which take the chunks the first class emptied.
    for (const size_t size : {5 * sizeof(CornerRecord), size_t{72}}) {
        std::vector<void*> again(kCount);
        for (void*& block : again) block = Allocate(size);
        const std::set<const void*> reused = RegionsOf(again);
        EXPECT_TRUE(std::includes(regions.begin(), regions.end(), reused.begin(), reused.end())) << size;
        for (void* block : again) Release(block);
    }
}

// A pass copies its input and then deletes it: the input's chunks wait for
// the next copy. With nothing else in use, only a few stay.
TEST(HostAllocator, EmptyChunksAreKeptUpToTheChunksInUse) {
    if (sizeof(void*) < 8) GTEST_SKIP() << "a 32-bit process keeps only a few megabytes of them";
    vornhost::ReleaseEmptyChunks();  // none kept by the tests before
    constexpr int kCount = 200000;   // blocks of 80 bytes: several chunks
    const auto fill = [] {
        std::vector<void*> blocks(kCount);
        for (void*& block : blocks) block = Allocate(80);
        return blocks;
    };
    const auto stillRegions = [](const std::set<const void*>& regions) {
        return std::count_if(regions.begin(), regions.end(),
                             [](const void* region) { return vornhost::FindRegion(region) != nullptr; });
    };
    std::vector<void*> input = fill();
    std::vector<void*> copy = fill();
    const std::set<const void*> inputRegions = RegionsOf(input);
    const std::set<const void*> copyRegions = RegionsOf(copy);
    ASSERT_GT(inputRegions.size(), 5u);
    for (void* block : input) Release(block);
    EXPECT_EQ(stillRegions(inputRegions), static_cast<long>(inputRegions.size()));

    // The copy's last chunk may have room left.
    std::vector<void*> next = fill();
    std::set<const void*> known = inputRegions;
    known.insert(copyRegions.begin(), copyRegions.end());
    const std::set<const void*> nextRegions = RegionsOf(next);
    EXPECT_TRUE(std::includes(known.begin(), known.end(), nextRegions.begin(), nextRegions.end()));
    for (void* block : next) Release(block);
    for (void* block : copy) Release(block);
    EXPECT_LE(stillRegions(inputRegions) + stillRegions(copyRegions), static_cast<long>(copyRegions.size()));
}

TEST(HostAllocator, ReallocateKeepsTheContentFromPathToPath) {
    const size_t before = LiveBlockCount();
    // Grows through slab classes, malloc and (natively) a mapped region, then shrinks back.
    const std::vector<size_t> sizes = {4, 12, 200, 5000, size_t{3} << 20, 300, 100, 16, 2};
    auto* block = static_cast<unsigned char*>(Allocate(2));
    block[0] = 1;
    block[1] = 2;
    size_t filled = 2;
    for (size_t size : sizes) {
        block = static_cast<unsigned char*>(Reallocate(block, size));
        ASSERT_NE(block, nullptr) << size;
        for (size_t i = 0; i < std::min(filled, size); ++i) {
            ASSERT_EQ(block[i], static_cast<unsigned char>(i + 1)) << size << " at " << i;
        }
        for (size_t i = std::min(filled, size); i < size; ++i) block[i] = static_cast<unsigned char>(i + 1);
        filled = size;
        EXPECT_EQ(LiveBlockCount(), before + 1);
    }
    Release(block);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(HostAllocator, CloneFaceCopiesFieldsAndCornersButNoHostBookkeeping) {
    FaceRecord* face = vornhost::AllocateFace();
    face->cornerCount = 3;
    face->corners = static_cast<CornerRecord*>(AllocateZeroed(3, sizeof(CornerRecord)));
    for (int c = 0; c < 3; ++c) face->corners[c] = {c, 10 + c, 20 + c, 0};
    face->auxBytes[1] = 1;
    face->materialIndex = 40000;
    vornhost::HostPart(face).hostFlags = 0xFFFFFFFF;

    FaceRecord* copy = vornhost::CloneFace(*face);
    EXPECT_EQ(copy->cornerCount, 3);
    EXPECT_NE(copy->corners, face->corners);
    EXPECT_EQ(std::memcmp(copy->corners, face->corners, 3 * sizeof(CornerRecord)), 0);
    EXPECT_EQ(copy->auxBytes[1], 1);
    EXPECT_EQ(copy->materialIndex, 40000);
    EXPECT_EQ(vornhost::HostPart(copy).hostFlags, 0u);
    vornhost::ReleaseFace(face);
    vornhost::ReleaseFace(copy);
}

TEST(HostAllocatorDeathTest, FreedSlabBlocksAreUnaddressableUnderAddressSanitizer) {
    if (!vornhost::kPoisonsMemory) GTEST_SKIP() << "only AddressSanitizer builds poison freed blocks";
    auto* block = static_cast<volatile unsigned char*>(Allocate(80));
    Release(const_cast<unsigned char*>(block));
    EXPECT_DEATH(block[40] = 1, "use-after-poison");
}

}  // namespace
