// Blocks released in bulk against the same blocks released one by one: the
// same blocks live, the same chunks still in use, kept empty for reuse (in
// the same order) or given back, and the same memory marked free.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/HostAllocator.h"
#include "host/scene/MemoryPoisoning.h"

namespace {

using vornhost::BlockRelease;
using vornhost::FindRegion;
using vornhost::LiveBlockCount;
using vornhost::RecordRun;
using vornhost::RegionHeader;

// What a release left, with the chunks named by the order in which the
// case's blocks first lie in them.
struct Outcome {
    size_t liveBlocks = 0;
    std::vector<std::string> chunks;  // "gone", or the count of blocks still in it
    std::vector<int> reused;          // the empty chunks, in the order the next chunks come from them
    std::vector<bool> marked;         // per released block, whether it reads as free memory
    bool operator==(const Outcome&) const = default;
};

// A case: blocks (or faces, two blocks each) made, then those picked released.
struct Blocks {
    std::vector<void*> blocks;
    std::vector<FaceRecord*> faces;
    std::vector<void*> kept;             // released after the outcome is taken
    std::shared_ptr<RecordRun> writing;  // a run still writing while they go
};

struct ReleaseCase {
    std::string name;
    std::function<Blocks()> make;
};

// Face records and corner arrays as a copy writes them: from two runs, with
// cornerCounts repeating, a null face every nullEvery faces (0: none).
std::vector<FaceRecord*> CopiedFaces(int count, std::vector<int> cornerCounts, int nullEvery) {
    std::vector<FaceRecord*> faces;
    RecordRun faceRun;
    RecordRun cornerRun;
    for (int f = 0; f < count; ++f) {
        if (nullEvery > 0 && f % nullEvery == nullEvery - 1) {
            faces.push_back(nullptr);
            continue;
        }
        auto* face = static_cast<vornhost::HostFace*>(faceRun.Allocate(sizeof(vornhost::HostFace)));
        *face = {};
        face->record.cornerCount = static_cast<int16_t>(cornerCounts[static_cast<size_t>(f) % cornerCounts.size()]);
        if (face->record.cornerCount > 0) {
            face->record.corners = static_cast<CornerRecord*>(
                cornerRun.Allocate(sizeof(CornerRecord) * static_cast<size_t>(face->record.cornerCount)));
        }
        faces.push_back(&face->record);
    }
    return faces;
}

std::vector<void*> RunRecords(RecordRun& run, int count, size_t size) {
    std::vector<void*> records;
    for (int r = 0; r < count; ++r) records.push_back(run.Allocate(size));
    return records;
}

bool ReadsAsFree(const void* block) {
#if defined(VORNHOST_ASAN)
    return __asan_address_is_poisoned(block) != 0;
#else
    (void)block;
    return false;
#endif
}

// Faces of 40 bytes or so: tens of thousands to a chunk natively, about a
// thousand in a 32-bit process's.
constexpr int kManyChunksOfFaces = 200000;

std::vector<ReleaseCase> Cases() {
    return {
        {"RecordsOfOneChunk",
         [] {
             RecordRun run;
             return Blocks{RunRecords(run, 100, 40), {}, {}, nullptr};
         }},
        {"RecordsOfOneChunkOutOfOrder",
         [] {
             RecordRun run;
             std::vector<void*> records = RunRecords(run, 100, 40);
             std::reverse(records.begin(), records.begin() + 60);
             return Blocks{records, {}, {}, nullptr};
         }},
        {"HalfOfTheRecordsOfManyChunks",
         [] {
             RecordRun run;
             std::vector<void*> records = RunRecords(run, kManyChunksOfFaces, 40);
             Blocks blocks;
             for (size_t r = 0; r < records.size(); ++r)
                 (r % 2 == 0 ? blocks.blocks : blocks.kept).push_back(records[r]);
             return blocks;
         }},
        {"RecordsOfARunStillWriting",
         [] {
             // Its current chunk stays with the run, empty or not.
             auto run = std::make_shared<RecordRun>();
             return Blocks{RunRecords(*run, 5000, 64), {}, {}, run};
         }},
        {"RecordsMixedWithClassBlocksAndLargeBlocks",
         [] {
             Blocks blocks;
             RecordRun first;
             RecordRun second;
             for (int r = 0; r < 30000; ++r) {
                 blocks.blocks.push_back(first.Allocate(48));
                 blocks.blocks.push_back(second.Allocate(r % 3 == 0 ? 16 : 96));
                 if (r % 1000 == 0) blocks.blocks.push_back(vornhost::Allocate(40));
                 if (r % 7000 == 0) blocks.blocks.push_back(vornhost::Allocate(5000));
                 if (r % 15000 == 0) blocks.blocks.push_back(vornhost::Allocate(3 << 20));
                 if (r % 9000 == 0) blocks.blocks.push_back(nullptr);
                 if (r % 500 == 0) blocks.blocks.push_back(vornhost::AllocateZeroed(5, sizeof(CornerRecord)));
             }
             return blocks;
         }},
        {"CopiedQuadsOfManyChunks",
         [] {
             return Blocks{{}, CopiedFaces(kManyChunksOfFaces, {4}, 0), {}, nullptr};
         }},
        {"CopiedFacesWithoutCornersAndNullFaces",
         [] {
             return Blocks{{}, CopiedFaces(20000, {0, 3, 4, 0, 7, 1}, 11), {}, nullptr};
         }},
        {"ClonedFaces",
         [] {
             Blocks blocks;
             FaceRecord source{};
             CornerRecord corners[3] = {};
             source.corners = corners;
             for (int f = 0; f < 3000; ++f) {
                 source.cornerCount = static_cast<int16_t>(f % 4);
                 blocks.faces.push_back(f % 5 == 4 ? nullptr : vornhost::CloneFace(source));
             }
             return blocks;
         }},
    };
}

Outcome Release(const ReleaseCase& releaseCase, bool inBulk) {
    const Blocks blocks = releaseCase.make();
    std::vector<const void*> released(blocks.blocks.begin(), blocks.blocks.end());
    for (FaceRecord* face : blocks.faces) {
        if (face == nullptr) continue;
        released.push_back(face->corners);
        released.push_back(face);
    }
    std::map<const RegionHeader*, int> ordinals;
    std::vector<RegionHeader*> chunks;
    for (const void* block : released) {
        RegionHeader* region = block == nullptr ? nullptr : FindRegion(block);
        if (region != nullptr && ordinals.emplace(region, static_cast<int>(chunks.size())).second)
            chunks.push_back(region);
    }
    const size_t before = LiveBlockCount();
    if (inBulk) {
        BlockRelease bulk;
        for (void* block : blocks.blocks) bulk.Release(block);
        for (FaceRecord* face : blocks.faces) bulk.ReleaseFace(face);
    } else {
        for (void* block : blocks.blocks) vornhost::Release(block);
        for (FaceRecord* face : blocks.faces) vornhost::ReleaseFace(face);
    }
    Outcome outcome;
    outcome.liveBlocks = before - LiveBlockCount();
    int empty = 0;
    for (RegionHeader* chunk : chunks) {
        const bool there = FindRegion(chunk) == chunk;
        outcome.chunks.push_back(there ? std::to_string(chunk->liveBlocks) : "gone");
        if (there && chunk->liveBlocks == 0) ++empty;
    }
    for (const void* block : released) outcome.marked.push_back(block != nullptr && ReadsAsFree(block));
    // Chunks for a run of records as large as a chunk holds come from the
    // empty ones first, the last emptied first.
    std::vector<void*> taken;
    {
        RecordRun run;
        for (int c = 0; c < empty; ++c) taken.push_back(run.Allocate(vornhost::kLargestRunRecord));
    }
    for (void* record : taken) {
        const auto ordinal = ordinals.find(FindRegion(record));
        outcome.reused.push_back(ordinal == ordinals.end() ? -1 : ordinal->second);
        vornhost::Release(record);
    }
    for (void* block : blocks.kept) vornhost::Release(block);
    return outcome;
}

TEST(BlockRelease, LeavesWhatReleasingOneByOneLeaves) {
    for (const ReleaseCase& releaseCase : Cases()) {
        SCOPED_TRACE(releaseCase.name);
        const size_t before = LiveBlockCount();
        const Outcome oneByOne = Release(releaseCase, false);
        const Outcome bulk = Release(releaseCase, true);
        EXPECT_EQ(bulk.liveBlocks, oneByOne.liveBlocks);
        EXPECT_EQ(bulk.chunks, oneByOne.chunks);
        EXPECT_EQ(bulk.reused, oneByOne.reused);
        EXPECT_EQ(bulk.marked, oneByOne.marked);
        EXPECT_EQ(LiveBlockCount(), before);
    }
}

// Counts held for a chunk go back to it at Finish, not before a record empties it.
TEST(BlockRelease, FinishGivesTheCountsBackAndEmptiesNothingEarly) {
    const size_t before = LiveBlockCount();
    RecordRun run;
    std::vector<void*> records = RunRecords(run, 10, 40);
    RegionHeader* chunk = FindRegion(records[0]);
    BlockRelease bulk;
    for (size_t r = 0; r < 6; ++r) bulk.Release(records[r]);
    EXPECT_EQ(LiveBlockCount(), before + 4);
    bulk.Finish();
    EXPECT_EQ(chunk->liveBlocks, 4u + 1u);  // the run holds one
    for (size_t r = 6; r < records.size(); ++r) bulk.Release(records[r]);
    bulk.Finish();
    EXPECT_EQ(chunk->liveBlocks, 1u);
    EXPECT_EQ(LiveBlockCount(), before);
}

}  // namespace
