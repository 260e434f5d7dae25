// Small blocks by size class. Each class carves chunks (one region each) into
// equal blocks and keeps each chunk's freed blocks on a list for reuse, so
// that a mesh of millions of faces and corner arrays costs no malloc per
// block, and allocating or freeing one takes constant time. A chunk whose
// blocks are all free again can serve any class; natively up to as many
// chunks are kept for reuse as are in use, a 32-bit process keeps only a few.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/MemoryPoisoning.h"

namespace vornhost {

// Classes step by 8 bytes, so blocks are 8-byte aligned (16-byte aligned
// where the class size is a multiple of 16), as the 32-bit host's are.
inline constexpr size_t kSlabGranule = 8;
inline constexpr size_t kLargestSlabBlock = 256;

// A block of at least size bytes (size at most kLargestSlabBlock), zero-filled
// if asked; null when the system has no memory left. Inline while the class
// has a chunk with room: an extension asks for two blocks per face it makes.
inline void* AllocateSlabBlock(size_t size, bool zeroed);
// block from AllocateSlabBlock; chunk is its FindRegion.
void ReleaseSlabBlock(void* block, RegionHeader& chunk);

// count records of a run chunk released at once, as count ReleaseSlabBlock
// calls would.
void ReleaseRunRecords(RegionHeader& chunk, uint32_t count);

// The bytes that block of the chunk holds, at least; for a record of a run,
// up to the last record written into the chunk.
size_t SlabBlockBytes(const void* block, const RegionHeader& chunk);
// Whether a block of size bytes would come from the chunk's class.
bool FitsSlabClass(size_t size, const RegionHeader& chunk);

// Gives the empty chunks kept for reuse back to the system.
void ReleaseEmptyChunks();

// A chunk's region, header included: one alignment unit, as much of it as the
// system leaves.
inline constexpr size_t kSlabChunkBytes = kRegionAlignment - kRegionBookkeepingBytes;

// The largest record that a run (SlabRun) holds.
inline constexpr size_t kLargestRunRecord = kSlabChunkBytes - kRegionHeaderBytes;

// The bytes a record of size bytes takes in a run.
inline size_t RunRecordBytes(size_t size) { return (size + kSlabGranule - 1) / kSlabGranule * kSlabGranule; }

// The bytes of a chunk not yet carved: blocks and records are carved one
// after another from the payload's start.
inline size_t UncarvedBytes(const RegionHeader& chunk) {
    return static_cast<size_t>(reinterpret_cast<const char*>(&chunk) + chunk.bytes - chunk.unused);
}

// Records of any size written one after another, as a copy writes a mesh's
// faces or its corner arrays: in order in memory, from chunks that any class
// gave back, at the cost of a pointer bump. Each record is released on its
// own with ReleaseSlabBlock; a chunk goes back when its last record and the
// run have left it.
class SlabRun {
public:
    SlabRun() = default;
    SlabRun(const SlabRun&) = delete;
    SlabRun& operator=(const SlabRun&) = delete;
    ~SlabRun();

    // size at most kLargestRunRecord; 8-byte aligned, not zero-filled; null
    // when the system has no memory left. Inline where the chunk has room: a
    // copy of millions of faces asks twice a face.
    void* Allocate(size_t size) {
        size = RunRecordBytes(size);
        if (chunk_ == nullptr || UncarvedBytes(*chunk_) < size) return AllocateInNewChunk(size);
        return Carve(size);
    }

private:
    void* AllocateInNewChunk(size_t size);
    // The next size bytes of the current chunk, which has them.
    char* Carve(size_t size) {
        char* record = chunk_->unused;
        chunk_->unused += size;
        ++chunk_->liveBlocks;
        UnpoisonMemory(record, size);
        return record;
    }

    RegionHeader* chunk_ = nullptr;
};

// Records of one size that a SlabRun would write one after another, placed
// ahead so that many threads can fill them at once: the same chunks, taken in
// the order the calls to TakeChunk give, and the same offsets.
class PlacedRun {
public:
    // size at most kLargestRunRecord; room kept for the chunks of up to
    // records records.
    PlacedRun(size_t size, size_t records);

    size_t recordsPerChunk() const { return perChunk_; }
    // A chunk for the next recordsPerChunk records; false when the system has
    // no memory left.
    bool TakeChunk();
    // The first count records (as many as the chunks taken hold, at most)
    // become the chunks' records, each released with ReleaseSlabBlock.
    void Settle(size_t count);

    // Steps through the records from a given one on.
    class Cursor {
    public:
        Cursor(const PlacedRun& run, size_t index)
            : chunk_(run.chunks_.data() + index / run.perChunk_), slot_(index % run.perChunk_), run_(&run) {}
        char* Next() {
            char* record = RegionPayload(*chunk_) + slot_ * run_->bytes_;
            if (++slot_ == run_->perChunk_) {
                slot_ = 0;
                ++chunk_;
            }
            return record;
        }

    private:
        RegionHeader* const* chunk_;
        size_t slot_;
        const PlacedRun* run_;
    };

private:
    size_t bytes_;
    size_t perChunk_;
    std::vector<RegionHeader*> chunks_;
};

namespace detail {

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

extern SizeClass sizeClasses[kLargestSlabBlock / kSlabGranule];

inline uint32_t SlabClassOf(size_t size) { return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kSlabGranule); }

inline size_t SlabClassBytes(uint32_t sizeClass) { return (size_t{sizeClass} + 1) * kSlabGranule; }

// Another block fits while its bytes remain uncarved: no division on the
// allocation path.
inline bool HasRoomFor(const RegionHeader& chunk, size_t blockBytes) {
    return chunk.freeBlocks != nullptr || blockBytes <= UncarvedBytes(chunk);
}

// Blocks are small multiples of the granule: two fixed-size stores that may
// overlap cost less than a call to memset, which must dispatch on the size
// (and which a loop of stores would turn into again).
template <size_t kBytes>
void ZeroBothEnds(char* block, size_t bytes) {
    std::memset(block, 0, kBytes);
    std::memset(block + bytes - kBytes, 0, kBytes);
}

inline void ZeroSlabBlock(char* block, size_t bytes) {
    static_assert(kSlabGranule == 8 && kLargestSlabBlock == 256);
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

// A block of chunk, which has room and is first on the class's list: a freed
// one, else the next one not handed out yet.
inline void* TakeSlabBlock(SizeClass& sizeClass, RegionHeader& chunk, size_t blockBytes, bool zeroed) {
    char* block;
    bool dirty = true;
    if (chunk.freeBlocks != nullptr) {
        block = static_cast<char*>(chunk.freeBlocks);
        UnpoisonMemory(block, blockBytes);
        chunk.freeBlocks = reinterpret_cast<FreeBlock*>(block)->next;
    } else {
        block = chunk.unused;
        chunk.unused += blockBytes;
        UnpoisonMemory(block, blockBytes);
        dirty = !chunk.zeroed;
    }
    ++chunk.liveBlocks;
    if (!HasRoomFor(chunk, blockBytes)) {
        sizeClass.withRoom.Remove(&chunk);
        sizeClass.full.Push(&chunk);
    }
    if (zeroed && dirty) ZeroSlabBlock(block, blockBytes);
    return block;
}

void* AllocateSlabBlockInNewChunk(uint32_t index, bool zeroed);

}  // namespace detail

inline void* AllocateSlabBlock(size_t size, bool zeroed) {
    const uint32_t index = detail::SlabClassOf(size);
    detail::SizeClass& sizeClass = detail::sizeClasses[index];
    RegionHeader* chunk = sizeClass.withRoom.first();
    if (chunk == nullptr) return detail::AllocateSlabBlockInNewChunk(index, zeroed);
    return detail::TakeSlabBlock(sizeClass, *chunk, detail::SlabClassBytes(index), zeroed);
}

}  // namespace vornhost
