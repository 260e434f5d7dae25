#include "host/scene/FaceRecordsCopy.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "host/scene/HostAllocator.h"
#include "host/scene/ScratchArray.h"
#include "parallel/FillOnWorkers.h"
#include "parallel/PoolRanges.h"
#include "parallel/WorkerPool.h"

namespace vornhost {

namespace {

size_t CornerBytes(const FaceRecord& face) { return sizeof(CornerRecord) * static_cast<size_t>(face.cornerCount); }

// Writes the copy of source into face, with the given corner array (null
// when it has none or when it could not be allocated).
void WriteFace(const FaceRecord& source, HostFace* face, CornerRecord* corners) {
    *face = HostFace{source, 0};
    face->record.corners = corners;
    if (corners != nullptr) std::memcpy(corners, source.corners, CornerBytes(source));
}

// The corner array that each face's copy gets, between placing the blocks and
// filling them; kept from copy to copy like the adjacency's scratch.
ScratchArray<CornerRecord*>& KeptCornerBlocks() {
    static ScratchArray<CornerRecord*> blocks;
    return blocks;
}

// Faces placed before the workers fill them, and faces per chunk of a fill.
constexpr int kFacesPerBlock = 32768;
constexpr int64_t kFacesPerChunk = 2048;

// The allocator runs on one thread: it places the blocks in order, a block of
// faces at a time, so that the layout is the one-thread copy's; the workers
// fill each block of faces while it places the next, and take the first
// touch of fresh pages with them.
void CopyOnWorkers(const FaceRecord* const* faces, int count, FaceRecord** into, WorkerPool* workers) {
    CornerRecord** const cornerBlocks = KeptCornerBlocks().Reserve(static_cast<size_t>(count));
    // The placing below writes both lists in full, which may be fresh memory:
    // faulted in here on every thread, not there on this one. into holds
    // nulls already, and the scratch's values do not matter.
    FillOnWorkers(into, static_cast<size_t>(count), static_cast<FaceRecord*>(nullptr), workers);
    FillOnWorkers(cornerBlocks, static_cast<size_t>(count), static_cast<CornerRecord*>(nullptr), workers);
    int fillBegin = 0;
    int fillEnd = 0;
    int64_t chunks = 0;
    const std::function<void(int64_t)> fillChunk = [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(fillEnd - fillBegin, chunks, chunk);
        for (auto f = static_cast<int>(fillBegin + range.begin); f < fillBegin + range.end; ++f) {
            if (faces[f] != nullptr) WriteFace(*faces[f], reinterpret_cast<HostFace*>(into[f]), cornerBlocks[f]);
        }
    };
    // Faces from fillEnd to end go to the workers once the last block is done.
    auto fillUpTo = [&](int end) {
        workers->FinishChunks();
        fillBegin = fillEnd;
        fillEnd = end;
        chunks = ChunkCountFor(*workers, fillEnd - fillBegin, kFacesPerChunk);
        workers->BeginChunks(chunks, fillChunk);
    };
    RecordRun faceRun;
    RecordRun cornerRun;
    for (int f = 0; f < count; ++f) {
        if (f > fillEnd && f % kFacesPerBlock == 0) fillUpTo(f);
        const FaceRecord* source = faces[f];
        if (source == nullptr) continue;
        auto* face = static_cast<HostFace*>(faceRun.Allocate(sizeof(HostFace)));
        CornerRecord* corners = nullptr;
        if (face != nullptr && source->cornerCount > 0) {
            corners = static_cast<CornerRecord*>(cornerRun.Allocate(CornerBytes(*source)));
        }
        if (face == nullptr || (corners == nullptr && source->cornerCount > 0)) {
            // What the one-thread copy leaves: the faces before, and this
            // face without corners when its corners failed.
            fillUpTo(f);
            workers->FinishChunks();
            if (face != nullptr) {
                into[f] = &face->record;
                WriteFace(*source, face, nullptr);
            }
            if constexpr (sizeof(void*) < 8) KeptCornerBlocks().Free();
            throw std::bad_alloc();
        }
        into[f] = &face->record;
        cornerBlocks[f] = corners;
    }
    fillUpTo(count);
    workers->FinishChunks();
    if constexpr (sizeof(void*) < 8) KeptCornerBlocks().Free();
}

}  // namespace

// The faces and the corner arrays each fill a run of their own, so that the
// copy writes two streams in order instead of blocks scattered over the
// chunks of two size classes.
void CopyFaceRecords(const FaceRecord* const* faces, int count, FaceRecord** into, WorkerPool* workers) {
    if (Shares(workers)) {
        CopyOnWorkers(faces, count, into, workers);
        return;
    }
    RecordRun faceRun;
    RecordRun cornerRun;
    for (int f = 0; f < count; ++f) {
        const FaceRecord* source = faces[f];
        if (source == nullptr) continue;
        auto* face = static_cast<HostFace*>(faceRun.Allocate(sizeof(HostFace)));
        if (face == nullptr) throw std::bad_alloc();
        into[f] = &face->record;
        CornerRecord* corners = nullptr;
        if (source->cornerCount > 0) {
            corners = static_cast<CornerRecord*>(cornerRun.Allocate(CornerBytes(*source)));
            if (corners == nullptr) {
                WriteFace(*source, face, nullptr);
                throw std::bad_alloc();
            }
        }
        WriteFace(*source, face, corners);
    }
}

void CopyBytes(void* into, const void* from, size_t bytes, WorkerPool* workers) {
    // Ranges of many pages: at most the pages at their ends are shared.
    constexpr int64_t kPageBytes = 4096;
    constexpr int64_t kPagesPerRange = 64;
    const auto pages = static_cast<int64_t>((bytes + kPageBytes - 1) / kPageBytes);
    ForEachRange(Shares(workers) ? workers : nullptr, pages, kPagesPerRange, [&](int64_t begin, int64_t end) {
        const auto offset = static_cast<size_t>(begin * kPageBytes);
        const size_t length = std::min(bytes, static_cast<size_t>(end * kPageBytes)) - offset;
        std::memcpy(static_cast<char*>(into) + offset, static_cast<const char*>(from) + offset, length);
    });
}

}  // namespace vornhost
