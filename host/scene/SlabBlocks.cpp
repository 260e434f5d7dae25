#include "host/scene/SlabBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "host/scene/MemoryPoisoning.h"

namespace vornhost {

using detail::ChunkList;
using detail::FreeBlock;
using detail::HasRoomFor;
using detail::SizeClass;
using detail::sizeClasses;
using detail::SlabClassBytes;
using detail::SlabClassOf;

// The host runs on one thread; plain globals (these and the lists below),
// constant-initialised, so that objects built during static initialisation
// may allocate too.
SizeClass detail::sizeClasses[kLargestSlabBlock / kSlabGranule];

namespace {

// Empty chunks wait for any class to take them again: a deleted mesh gives
// back the chunks that the next copy, of other record sizes, needs, without
// fresh pages. A few megabytes of them always; natively up to as many as
// are in use, which is what a pass that deletes its input after copying it
// leaves, and the rest go back for the process's other lists. In a 32-bit
// process address space is scarcer than time.
constexpr size_t kFewEmptyChunks = (size_t{8} << 20) / kRegionAlignment;

ChunkList runChunks;
ChunkList emptyChunks;
size_t emptyChunkCount = 0;
size_t chunksInUse = 0;  // with a class or a run

bool KeepsAnotherEmptyChunk() {
    return emptyChunkCount < kFewEmptyChunks || (sizeof(void*) == 8 && emptyChunkCount < chunksInUse);
}

bool HasRoom(RegionHeader& chunk) { return HasRoomFor(chunk, SlabClassBytes(chunk.sizeClass)); }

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

void* detail::AllocateSlabBlockInNewChunk(uint32_t index, bool zeroed) {
    RegionHeader* chunk = AddChunk(index);
    return chunk == nullptr ? nullptr : TakeSlabBlock(sizeClasses[index], *chunk, SlabClassBytes(index), zeroed);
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
    PoisonMemory(block, SlabClassBytes(chunk.sizeClass));
    if (--chunk.liveBlocks == 0) RetireChunk(chunk);
}

void ReleaseRunRecords(RegionHeader& chunk, uint32_t count) { LeaveRunChunk(chunk, count); }

size_t SlabBlockBytes(const void* block, const RegionHeader& chunk) {
    if (chunk.sizeClass != kRunChunk) return SlabClassBytes(chunk.sizeClass);
    // Up to the run's last record: beyond lies memory not handed out, poisoned.
    return static_cast<size_t>(chunk.unused - static_cast<const char*>(block));
}

bool FitsSlabClass(size_t size, const RegionHeader& chunk) {
    return size <= kLargestSlabBlock && SlabClassOf(size) == chunk.sizeClass;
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
    return Carve(size);
}

}  // namespace vornhost
