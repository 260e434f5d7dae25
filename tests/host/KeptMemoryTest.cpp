// What the host keeps for its next requests goes back without touching what
// is in use, and where regions come from the heap, what it gives back serves
// the process's next allocations of any size.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/resource.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/scene/HostAllocator.h"
#include "host/scene/KeptMemory.h"
#include "host/scene/SystemMemory.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// A closed-off grid of n x n quads: enough corners for the adjacency to keep
// megabytes of working memory.
tsxHandle GridPolyhedron(int n) {
    std::vector<Vec3f> vertices;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) vertices.push_back({static_cast<float>(i), static_cast<float>(j), 0});
    }
    FaceList faces;
    const auto at = [n](int i, int j) { return j * (n + 1) + i; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
    return HandOverPolyhedron(vertices, faces, false);
}

using KeptMemoryTest = HostTest;

TEST_F(KeptMemoryTest, GivingBackLeavesBlocksInUseAndTheNextComputationAlone) {
    const tsxHandle grid = GridPolyhedron(300);
    ASSERT_EQ(tsxPolyhComputeFaceAdjacency(grid), 1);
    const FaceList adjacency = StoredAdjacency(grid);

    // Blocks in use of each path, and as many freed beside them, which fill
    // the keeps of empty chunks and of large blocks.
    std::vector<void*> live;
    for (const size_t size : {size_t{80}, size_t{40}, size_t{5000}, size_t{3} << 20, size_t{9} << 20}) {
        for (int i = 0; i < 3; ++i) {
            void* freed = vornhost::Allocate(size);
            live.push_back(vornhost::Allocate(size));
            std::memset(live.back(), static_cast<int>(live.size()), size);
            vornhost::Release(freed);
        }
    }
    for (int i = 0; i < 20000; ++i) vornhost::Release(vornhost::Allocate(200));
    const size_t liveBlocks = vornhost::LiveBlockCount();

    vornhost::GiveBackKeptMemory();

    EXPECT_EQ(vornhost::LiveBlockCount(), liveBlocks);
    EXPECT_EQ(StoredAdjacency(grid), adjacency);
    size_t index = 0;
    for (const size_t size : {size_t{80}, size_t{40}, size_t{5000}, size_t{3} << 20, size_t{9} << 20}) {
        for (int i = 0; i < 3; ++i, ++index) {
            const auto* bytes = static_cast<const unsigned char*>(live[index]);
            for (size_t b = 0; b < size; b += 997) ASSERT_EQ(bytes[b], static_cast<unsigned char>(index + 1)) << size;
        }
    }

    // The adjacency's working memory comes again; so do the keeps.
    FaceRecord** faces = tsxPolyhGetFaceptrArray(grid);
    for (int f = 0; f < tsxPolyhGetNbrFaces(grid); ++f) {
        for (int c = 0; c < faces[f]->cornerCount; ++c) faces[f]->corners[c].adjacentFace = 7;
    }
    ASSERT_EQ(tsxPolyhComputeFaceAdjacency(grid), 1);
    EXPECT_EQ(StoredAdjacency(grid), adjacency);
    for (void* block : live) vornhost::Release(block);
    vornhost::GiveBackKeptMemory();
}

#if defined(__linux__)

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long FaultsWriting(char* bytes, size_t count) {
    const long before = MinorFaults();
    std::memset(bytes, 2, count);
    return MinorFaults() - before;
}

// In a process of its own: KeepFreedMemory changes its heap for good.
TEST(KeptMemoryDeathTest, WhatTheHostGivesBackServesTheNextAllocationOfAnotherSize) {
    if (!vornhost::kMappedRegions || sizeof(void*) != 8) GTEST_SKIP() << "regions come from the heap only there";
    EXPECT_EXIT(
        {
            vornhost::KeepFreedMemory();
            constexpr size_t kBytes = size_t{96} << 20;
            auto* block = static_cast<char*>(vornhost::Allocate(kBytes));
            std::memset(block, 1, kBytes);
            vornhost::Release(block);
            vornhost::GiveBackKeptMemory();
            // A list of the mesh core's, of another size than any host block.
            constexpr size_t kListBytes = kBytes / 3 * 2 + 12345;
            auto* list = static_cast<char*>(std::malloc(kListBytes));
            // Mostly in pages already there, against as many fresh ones.
            const long reusedFaults = FaultsWriting(list, kListBytes);
            std::free(list);
            void* fresh = mmap(nullptr, kListBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            const bool reused = reusedFaults < FaultsWriting(static_cast<char*>(fresh), kListBytes) / 4;
            std::exit(reused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

#endif

}  // namespace
}  // namespace hosttest
