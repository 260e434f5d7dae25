#include "host/scene/FaceRecordsCopy.h"

#include <cstring>
#include <new>

#include "host/scene/HostAllocator.h"
#include "host/scene/PoolRanges.h"
#include "host/scene/ScratchArray.h"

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

constexpr int64_t kFacesPerRange = 16384;

// The allocator runs on one thread: it places every block in order first, so
// that the layout is the one-thread copy's; then the threads fill the blocks,
// and take the first touch of fresh pages with them.
void CopyOnWorkers(const FaceRecord* const* faces, int count, FaceRecord** into, WorkerPool* workers) {
    CornerRecord** const cornerBlocks = KeptCornerBlocks().Reserve(static_cast<size_t>(count));
    auto fill = [&](int64_t begin, int64_t end) {
        for (auto f = static_cast<int>(begin); f < end; ++f) {
            if (faces[f] != nullptr) WriteFace(*faces[f], reinterpret_cast<HostFace*>(into[f]), cornerBlocks[f]);
        }
    };
    RecordRun faceRun;
    RecordRun cornerRun;
    for (int f = 0; f < count; ++f) {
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
            ForEachRange(workers, f, kFacesPerRange, fill);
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
    ForEachRange(workers, count, kFacesPerRange, fill);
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

}  // namespace vornhost
