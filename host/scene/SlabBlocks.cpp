#include "host/scene/SlabBlocks.h"

#include <cstring>
#include <new>

#include "host/scene/MemoryPoisoning.h"

namespace vornhost {

namespace {

constexpr size_t kGranule = 8;
constexpr size_t kClassCount = kLargestSlabBlock / kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* freeList = nullptr;
    // The newest chunk's blocks not handed out yet.
    char* unused = nullptr;
    char* end = nullptr;
    bool unusedZeroed = false;
};

// The host runs on one thread; plain globals, constant-initialised, so that
// objects built during static initialisation may allocate too.
SizeClass sizeClasses[kClassCount];
// Every chunk, so that the leak checker sees the blocks inside them reachable.
RegionHeader* allChunks = nullptr;

uint32_t ClassOf(size_t size) { return size == 0 ? 0 : static_cast<uint32_t>((size - 1) / kGranule); }

size_t BlockBytes(uint32_t sizeClass) { return (size_t{sizeClass} + 1) * kGranule; }

bool AddChunk(SizeClass& sizeClass, uint32_t index) {
    RegionHeader* chunk = AcquireRegion(kRegionAlignment, index);
    if (chunk == nullptr) return false;
    chunk->nextChunk = allChunks;
    allChunks = chunk;
    const size_t blockBytes = BlockBytes(index);
    sizeClass.unused = RegionPayload(chunk);
    sizeClass.end = sizeClass.unused + (kRegionAlignment - kRegionHeaderBytes) / blockBytes * blockBytes;
    sizeClass.unusedZeroed = chunk->zeroed;
    PoisonMemory(sizeClass.unused, static_cast<size_t>(sizeClass.end - sizeClass.unused));
    return true;
}

}  // namespace

void* AllocateSlabBlock(size_t size, bool zeroed) {
    const uint32_t index = ClassOf(size);
    SizeClass& sizeClass = sizeClasses[index];
    const size_t blockBytes = BlockBytes(index);
    char* block;
    bool dirty = true;
    if (sizeClass.freeList != nullptr) {
        block = reinterpret_cast<char*>(sizeClass.freeList);
        UnpoisonMemory(block, blockBytes);
        sizeClass.freeList = sizeClass.freeList->next;
    } else {
        if (sizeClass.unused == sizeClass.end && !AddChunk(sizeClass, index)) return nullptr;
        block = sizeClass.unused;
        sizeClass.unused += blockBytes;
        UnpoisonMemory(block, blockBytes);
        dirty = !sizeClass.unusedZeroed;
    }
    if (zeroed && dirty) std::memset(block, 0, blockBytes);
    return block;
}

void ReleaseSlabBlock(void* block, const RegionHeader& chunk) {
    SizeClass& sizeClass = sizeClasses[chunk.sizeClass];
    sizeClass.freeList = new (block) FreeBlock{sizeClass.freeList};
    PoisonMemory(block, BlockBytes(chunk.sizeClass));
}

size_t SlabBlockBytes(const RegionHeader& chunk) { return BlockBytes(chunk.sizeClass); }

bool FitsSlabClass(size_t size, const RegionHeader& chunk) {
    return size <= kLargestSlabBlock && ClassOf(size) == chunk.sizeClass;
}

}  // namespace vornhost
