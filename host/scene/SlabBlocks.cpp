#include "host/scene/SlabBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "host/scene/MemoryPoisoning.h"

namespace vornhost {

namespace {

constexpr size_t kGranule = kSlabGranule;
constexpr size_t kClassCount = kLargestSlabBlock / kGranule;

// Empty chunks wait for any class to take them again: a deleted mesh gives
// back the chunks that the next copy, of other record sizes, needs, without
// fresh pages. A few megabytes of them always; natively up to as many as
// are in use, which is what a pass that deletes its input after copying it
// leaves, and the rest go back for the process's other lists. In a 32-bit
// process address space is scarcer than time.
constexpr size_t kFewEmptyChunks = (size_t{8} << 20) / kRegionAlignment;

struct FreeBlock {
    FreeBlock* next;
};

// Chunks linked through their headers.
class ChunkList {
public:
    RegionHeader* first() const { return first_; }

    void Push(RegionHeader* chunk) {
        chunk->previousChunk = nullptr;
        chunk->nextChunk = first_;
        if (first_ != nullptr) first_->previousChunk = chunk;
        first_ = chunk;
    }

    void Remove(RegionHeader* chunk) {
        (chunk->previousChunk != nullptr ? chunk->previousChunk->nextChunk : first_) = chunk->nextChunk;
        if (chunk->nextChunk != nullptr) chunk->nextChunk->previousChunk = chunk->previousChunk;
    }

private:
    RegionHeader* first_ = nullptr;
};

// Every chunk is on one list, so that the leak checker sees the blocks inside
// them reachable.
struct SizeClass {
    ChunkList withRoom;  // a freed block or one not handed out yet
    ChunkList full;
};

// The host runs on one thread; plain globals, constant-initialised, so that
// objects built during static initialisation may allocate too.
SizeClass sizeClasses[kClassCount];
ChunkList runChunks;
ChunkList emptyChunks;
size_t emptyChunkCount = 0;
size_t chunksInUse = 0;  // with a class or a run

bool KeepsAnotherEmptyChunk() {
    return emptyChunkCount < kFewEmptyChunks || (sizeof(void*) == 8 && emptyChunkCount < chunksInUse);
}

uint32_t ClassOf(size_t size) { return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kGranule); }

size_t BlockBytes(uint32_t sizeClass) { return (size_t{sizeClass} + 1) * kGranule; }

// Blocks are carved one after another from the payload's start, so another
// fits while its bytes remain: no division on the allocation path.
bool HasRoom(const RegionHeader& chunk, size_t blockBytes) {
    return chunk.freeBlocks != nullptr ||
           blockBytes <= static_cast<size_t>(reinterpret_cast<const char*>(&chunk) + chunk.bytes - chunk.unused);
}

bool HasRoom(RegionHeader& chunk) { return HasRoom(chunk, BlockBytes(chunk.sizeClass)); }

// Blocks are small multiples of the granule: two fixed-size stores that may
// overlap cost less than a call to memset, which must dispatch on the size
// (and which a loop of stores would turn into again).
template <size_t kBytes>
void ZeroBothEnds(char* block, size_t bytes) {
    std::memset(block, 0, kBytes);
    std::memset(block + bytes - kBytes, 0, kBytes);
}

void ZeroBlock(char* block, size_t bytes) {
    static_assert(kGranule == 8 && kLargestSlabBlock == 256);
    if (bytes <= 16) {
        ZeroBothEnds<8>(block, bytes);
    } else if (bytes <= 32) {
        ZeroBothEnds<16>(block, bytes);
    } else if (bytes <= 64) {
        ZeroBothEnds<32>(block, bytes);
    } else if (bytes <= 128) {
        ZeroBothEnds<64>(block, bytes);
    } else {
        ZeroBothEnds<128>(block, bytes);
    }
}

// An empty chunk for the class: a kept one, or one from the system with its
// payload marked free. A kept chunk's blocks were all marked when freed.
RegionHeader* TakeEmptyChunk(uint32_t index) {
    RegionHeader* chunk = emptyChunks.first();
    if (chunk != nullptr) {
        emptyChunks.Remove(chunk);
        --emptyChunkCount;
        chunk->zeroed = false;
        chunk->sizeClass = index;
    } else {
        chunk = AcquireRegion(kSlabChunkBytes, index);
        if (chunk == nullptr) return nullptr;
        PoisonMemory(RegionPayload(chunk), kSlabChunkBytes - kRegionHeaderBytes);
    }
    chunk->freeBlocks = nullptr;
    chunk->unused = RegionPayload(chunk);
    chunk->liveBlocks = 0;
    ++chunksInUse;
    return chunk;
}

RegionHeader* AddChunk(uint32_t index) {
    RegionHeader* chunk = TakeEmptyChunk(index);
    if (chunk != nullptr) sizeClasses[index].withRoom.Push(chunk);
    return chunk;
}

// chunk is on no list.
void KeepEmptyChunk(RegionHeader& chunk) {
    --chunksInUse;
    if (!KeepsAnotherEmptyChunk()) {
        ReleaseRegion(&chunk);
        return;
    }
    emptyChunks.Push(&chunk);
    ++emptyChunkCount;
}

void RetireChunk(RegionHeader& chunk) {
    sizeClasses[chunk.sizeClass].withRoom.Remove(&chunk);
    KeepEmptyChunk(chunk);
}

// A run's records are not marked one by one as they go: the whole payload is
// once the chunk is empty.
void LeaveRunChunk(RegionHeader& chunk, uint32_t records = 1) {
    if ((chunk.liveBlocks -= records) != 0) return;
    runChunks.Remove(&chunk);
    PoisonMemory(RegionPayload(&chunk), chunk.bytes - kRegionHeaderBytes);
    KeepEmptyChunk(chunk);
}

}  // namespace

void* AllocateSlabBlock(size_t size, bool zeroed) {
    const uint32_t index = ClassOf(size);
    SizeClass& sizeClass = sizeClasses[index];
    RegionHeader* chunk = sizeClass.withRoom.first();
    if (chunk == nullptr && (chunk = AddChunk(index)) == nullptr) return nullptr;
    const size_t blockBytes = BlockBytes(index);
    char* block;
    bool dirty = true;
    if (chunk->freeBlocks != nullptr) {
        block = static_cast<char*>(chunk->freeBlocks);
        UnpoisonMemory(block, blockBytes);
        chunk->freeBlocks = reinterpret_cast<FreeBlock*>(block)->next;
    } else {
        block = chunk->unused;
        chunk->unused += blockBytes;
        UnpoisonMemory(block, blockBytes);
        dirty = !chunk->zeroed;
    }
    ++chunk->liveBlocks;
    if (!HasRoom(*chunk, blockBytes)) {
        sizeClass.withRoom.Remove(chunk);
        sizeClass.full.Push(chunk);
    }
    if (zeroed && dirty) ZeroBlock(block, blockBytes);
    return block;
}

void ReleaseSlabBlock(void* block, RegionHeader& chunk) {
    if (chunk.sizeClass == kRunChunk) {
        LeaveRunChunk(chunk);
        return;
    }
    SizeClass& sizeClass = sizeClasses[chunk.sizeClass];
    if (!HasRoom(chunk)) {
        sizeClass.full.Remove(&chunk);
        sizeClass.withRoom.Push(&chunk);
    }
    chunk.freeBlocks = new (block) FreeBlock{static_cast<FreeBlock*>(chunk.freeBlocks)};
    PoisonMemory(block, BlockBytes(chunk.sizeClass));
    if (--chunk.liveBlocks == 0) RetireChunk(chunk);
}

void ReleaseRunRecords(RegionHeader& chunk, uint32_t count) { LeaveRunChunk(chunk, count); }

size_t SlabBlockBytes(const void* block, const RegionHeader& chunk) {
    if (chunk.sizeClass != kRunChunk) return BlockBytes(chunk.sizeClass);
    // Up to the run's last record: beyond lies memory not handed out, poisoned.
    return static_cast<size_t>(chunk.unused - static_cast<const char*>(block));
}

bool FitsSlabClass(size_t size, const RegionHeader& chunk) {
    return size <= kLargestSlabBlock && ClassOf(size) == chunk.sizeClass;
}

void ReleaseEmptyChunks() {
    while (RegionHeader* chunk = emptyChunks.first()) {
        emptyChunks.Remove(chunk);
        ReleaseRegion(chunk);
    }
    emptyChunkCount = 0;
}

SlabRun::~SlabRun() {
    if (chunk_ != nullptr) LeaveRunChunk(*chunk_);
}

PlacedRun::PlacedRun(size_t size, size_t records)
    : bytes_(RunRecordBytes(size)), perChunk_((kSlabChunkBytes - kRegionHeaderBytes) / bytes_) {
    chunks_.reserve((records + perChunk_ - 1) / perChunk_);
}

bool PlacedRun::TakeChunk() {
    RegionHeader* chunk = TakeEmptyChunk(kRunChunk);
    if (chunk == nullptr) return false;
    runChunks.Push(chunk);
    chunks_.push_back(chunk);
    return true;
}

void PlacedRun::Settle(size_t count) {
    for (RegionHeader* chunk : chunks_) {
        const size_t records = std::min(count, perChunk_);
        count -= records;
        chunk->liveBlocks = static_cast<uint32_t>(records);
        chunk->unused = RegionPayload(chunk) + records * bytes_;
        UnpoisonMemory(RegionPayload(chunk), records * bytes_);
    }
}

// The run holds one count of its current chunk, so that records released
// while it writes do not give the chunk back under it.
void* SlabRun::AllocateInNewChunk(size_t size) {
    RegionHeader* chunk = TakeEmptyChunk(kRunChunk);
    if (chunk == nullptr) return nullptr;
    chunk->liveBlocks = 1;
    runChunks.Push(chunk);
    if (chunk_ != nullptr) LeaveRunChunk(*chunk_);
    chunk_ = chunk;
    char* record = chunk_->unused;
    chunk_->unused += size;
    ++chunk_->liveBlocks;
    UnpoisonMemory(record, size);
    return record;
}

}  // namespace vornhost
