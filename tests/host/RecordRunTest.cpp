// Records written one after another (a copy's faces and corner arrays): packed
// in order, released one by one in any order, and their chunks shared with
// the size classes in both directions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/HostAllocator.h"
#include "host/scene/SlabBlocks.h"

namespace {

using vornhost::LiveBlockCount;
using vornhost::RecordRun;
using vornhost::Release;

std::set<const void*> RegionsOf(const std::vector<void*>& blocks) {
    std::set<const void*> regions;
    for (void* block : blocks) regions.insert(vornhost::FindRegion(block));
    return regions;
}

TEST(RecordRun, PacksRecordsInOrderAndReleasesThemOneByOne) {
    const size_t before = LiveBlockCount();
    // Sizes of face records and of corner arrays of 1 to 6 corners, rounded to 8.
    const std::vector<size_t> sizes = {40, 16, 64, 28, 96, 80, 48, 40};
    std::vector<void*> records;
    {
        RecordRun run;
        for (size_t size : sizes) {
            void* record = run.Allocate(size);
            ASSERT_NE(record, nullptr);
            std::memset(record, static_cast<int>(records.size() + 1), size);
            records.push_back(record);
        }
    }
    EXPECT_EQ(LiveBlockCount(), before + sizes.size());
    for (size_t r = 1; r < records.size(); ++r) {
        EXPECT_EQ(static_cast<char*>(records[r]) - static_cast<char*>(records[r - 1]),
                  static_cast<ptrdiff_t>((sizes[r - 1] + 7) / 8 * 8))
            << "record " << r;
    }
    for (size_t r = 0; r < records.size(); ++r) {
        const auto* bytes = static_cast<const unsigned char*>(records[r]);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizes[r], [&](unsigned char b) { return b == r + 1; })) << r;
    }
    // Out of order: the chunk stays until the last one goes.
    for (size_t r : {3, 0, 7, 1, 2, 6, 5, 4}) Release(records[r]);
    EXPECT_EQ(LiveBlockCount(), before);
}

TEST(RecordRun, KeepsWritingIntoAChunkWhoseRecordsWereAllReleased) {
    RecordRun run;
    void* first = run.Allocate(40);
    Release(first);
    void* second = run.Allocate(40);
    EXPECT_EQ(static_cast<char*>(second), static_cast<char*>(first) + 40);
    EXPECT_EQ(vornhost::FindRegion(second), vornhost::FindRegion(first));
    Release(second);
}

TEST(RecordRun, ChunksGoBothWaysBetweenRunsAndSizeClasses) {
    vornhost::ReleaseEmptyChunks();  // none kept by the tests before, which would leave no room for these
    // As many corner arrays of five as a subdivision leaves, over several chunks.
    constexpr int kCount = 30000;
    std::vector<void*> divided(kCount);
    for (void*& block : divided) block = vornhost::AllocateZeroed(5, sizeof(CornerRecord));
    const std::set<const void*> slabRegions = RegionsOf(divided);
    ASSERT_GT(slabRegions.size(), 1u);
    for (void* block : divided) Release(block);

    // A copy's corner arrays of four land in the chunks the arrays of five left.
    std::vector<void*> copied(kCount);
    {
        RecordRun run;
        for (void*& block : copied) block = run.Allocate(4 * sizeof(CornerRecord));
    }
    const std::set<const void*> runRegions = RegionsOf(copied);
    EXPECT_TRUE(std::includes(slabRegions.begin(), slabRegions.end(), runRegions.begin(), runRegions.end()));
    for (void* block : copied) Release(block);

    // And the next subdivision's arrays land in the chunks the run left.
    std::vector<void*> again(kCount);
    for (void*& block : again) block = vornhost::Allocate(5 * sizeof(CornerRecord));
    const std::set<const void*> againRegions = RegionsOf(again);
    EXPECT_TRUE(std::includes(slabRegions.begin(), slabRegions.end(), againRegions.begin(), againRegions.end()));
    for (void* block : again) Release(block);
}

TEST(RecordRun, RecordsReallocateAndTooLargeOnesComeFromElsewhere) {
    const size_t before = LiveBlockCount();
    RecordRun run;
    auto* record = static_cast<unsigned char*>(run.Allocate(64));
    auto* neighbour = static_cast<unsigned char*>(run.Allocate(64));
    for (int i = 0; i < 64; ++i) record[i] = static_cast<unsigned char>(i + 1);
    std::memset(neighbour, 0xEE, 64);
    // Grows out of the run and shrinks back into a slab class.
    for (size_t size : {size_t{5000}, size_t{24}}) {
        record = static_cast<unsigned char*>(vornhost::Reallocate(record, size));
        ASSERT_NE(record, nullptr);
        for (size_t i = 0; i < std::min<size_t>(size, 64); ++i) ASSERT_EQ(record[i], i + 1) << size << " at " << i;
    }
    EXPECT_TRUE(std::all_of(neighbour, neighbour + 64, [](unsigned char b) { return b == 0xEE; }));
    void* large = run.Allocate(vornhost::kLargestRunRecord + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_NE(vornhost::FindRegion(large), vornhost::FindRegion(neighbour));
    EXPECT_EQ(LiveBlockCount(), before + 3);
    for (void* block : {static_cast<void*>(record), static_cast<void*>(neighbour), large}) Release(block);
    EXPECT_EQ(LiveBlockCount(), before);
}

}  // namespace
