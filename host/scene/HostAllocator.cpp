#include "HostAllocator.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace vornhost {

namespace {

// The host runs on one thread, so a plain counter suffices.
size_t liveBlocks = 0;

// malloc(0) may give null; a block of one byte keeps size-0 blocks distinct.
size_t AtLeastOne(size_t size) { return size == 0 ? 1 : size; }

}  // namespace

void* Allocate(size_t size) {
    void* block = std::malloc(AtLeastOne(size));
    if (block != nullptr) ++liveBlocks;
    return block;
}

void* AllocateZeroed(size_t count, size_t size) {
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size) return nullptr;
    void* block = std::calloc(1, AtLeastOne(count * size));
    if (block != nullptr) ++liveBlocks;
    return block;
}

void* Reallocate(void* block, size_t size) {
    if (block == nullptr) return Allocate(size);
    // On failure the old block stays valid and counted.
    return std::realloc(block, AtLeastOne(size));
}

void Release(void* block) {
    if (block == nullptr) return;
    --liveBlocks;
    std::free(block);
}

FaceRecord* AllocateFace() {
    auto* face = static_cast<HostFace*>(AllocateZeroed(1, sizeof(HostFace)));
    return face == nullptr ? nullptr : &face->record;
}

void ReleaseFace(FaceRecord* face) {
    if (face == nullptr) return;
    Release(face->corners);
    Release(&HostPart(face));
}

FaceRecord* CloneFace(const FaceRecord& face) {
    FaceRecord* copy = AllocateFace();
    if (copy == nullptr) throw std::bad_alloc();
    *copy = face;
    copy->corners = nullptr;
    if (face.cornerCount > 0) {
        const size_t bytes = sizeof(CornerRecord) * static_cast<size_t>(face.cornerCount);
        copy->corners = static_cast<CornerRecord*>(Allocate(bytes));
        if (copy->corners == nullptr) {
            ReleaseFace(copy);
            throw std::bad_alloc();
        }
        std::memcpy(copy->corners, face.corners, bytes);
    }
    return copy;
}

size_t LiveBlockCount() { return liveBlocks; }

}  // namespace vornhost
