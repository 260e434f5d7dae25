// The host allocator as extensions see it: int sizes, null for a negative one.
#include "host/exports/OfferedApi.h"
#include "host/scene/HostAllocator.h"

using namespace vornhost;

void* OfferedApi::tsxMalloc(int size) { return size < 0 ? nullptr : Allocate(static_cast<size_t>(size)); }

void* OfferedApi::tsxCalloc(int count, int size) {
    if (count < 0 || size < 0) return nullptr;
    return AllocateZeroed(static_cast<size_t>(count), static_cast<size_t>(size));
}

void* OfferedApi::tsxRealloc(void* block, int size) {
    return size < 0 ? nullptr : Reallocate(block, static_cast<size_t>(size));
}

void OfferedApi::tsxFree(void* block) { Release(block); }

FaceRecord* OfferedApi::tsxFaceAlloc(void) { return AllocateFace(); }
