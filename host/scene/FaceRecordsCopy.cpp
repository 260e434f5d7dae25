#include "host/scene/FaceRecordsCopy.h"

#include <algorithm>
#include <atomic>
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

// The corner count that every face has, when every face is there and its
// records fit runs; -1 otherwise. Negative counts mean no corners.
int SharedCornerCount(const FaceRecord* const* faces, int count, WorkerPool* workers) {
    if (count == 0 || faces[0] == nullptr) return -1;
    const int cornerCount = std::max<int>(faces[0]->cornerCount, 0);
    if (cornerCount > 0 && CornerBytes(*faces[0]) > kLargestRunRecord) return -1;
    std::atomic<bool> shared{true};
    ForEachRange(workers, count, kFacesPerChunk, [&](int64_t begin, int64_t end) {
        for (auto f = static_cast<int>(begin); f < end; ++f) {
            if (faces[f] == nullptr || std::max<int>(faces[f]->cornerCount, 0) != cornerCount) {
                shared.store(false, std::memory_order_relaxed);
                return;
            }
        }
    });
    return shared.load(std::memory_order_relaxed) ? cornerCount : -1;
}

// Every face there with cornerCount corners: the chunks of both runs taken
// up front, in the order the one-thread copy takes them (at the face that
// opens each, the face's before its corners'), and each worker places and
// fills its own faces. Where the gate or the system refuses, what the
// one-thread copy leaves: the faces before, and a face whose corners failed
// without them.
void CopyPlaced(const FaceRecord* const* faces, int count, int cornerCount, FaceRecord** into, WorkerPool* workers) {
    const size_t recordsPerFace = cornerCount > 0 ? 2 : 1;
    const size_t granted = GrantedAllocations(recordsPerFace * static_cast<size_t>(count));
    size_t faceRecords = (granted + recordsPerFace - 1) / recordsPerFace;
    size_t cornerRecords = cornerCount > 0 ? granted / 2 : 0;
    PlacedRun faceRun(sizeof(HostFace), faceRecords);
    PlacedRun cornerRun(sizeof(CornerRecord) * static_cast<size_t>(std::max(cornerCount, 1)), cornerRecords);
    size_t faceChunks = 0;
    size_t cornerChunks = 0;
    bool exhausted = granted < recordsPerFace * static_cast<size_t>(count);
    for (;;) {
        const size_t faceOpens = faceChunks * faceRun.recordsPerChunk();
        const size_t cornerOpens = cornerChunks * cornerRun.recordsPerChunk();
        const bool wantsFace = faceOpens < faceRecords;
        const bool wantsCorners = cornerOpens < cornerRecords;
        if (!wantsFace && !wantsCorners) break;
        if (wantsFace && (!wantsCorners || faceOpens <= cornerOpens)) {
            if (!faceRun.TakeChunk()) {
                faceRecords = faceOpens;
                cornerRecords = std::min(cornerRecords, faceOpens);
                exhausted = true;
                break;
            }
            ++faceChunks;
        } else {
            if (!cornerRun.TakeChunk()) {
                cornerRecords = cornerOpens;
                faceRecords = std::min(faceRecords, cornerOpens + 1);
                exhausted = true;
                break;
            }
            ++cornerChunks;
        }
    }
    SettlePlacedRun(faceRun, faceRecords);
    SettlePlacedRun(cornerRun, cornerRecords);
    ForEachRange(workers, static_cast<int64_t>(faceRecords), kFacesPerChunk, [&](int64_t begin, int64_t end) {
        PlacedRun::Cursor face(faceRun, static_cast<size_t>(begin));
        PlacedRun::Cursor corners(cornerRun, static_cast<size_t>(std::min<int64_t>(begin, cornerRecords)));
        for (auto f = static_cast<size_t>(begin); f < static_cast<size_t>(end); ++f) {
            auto* copy = reinterpret_cast<HostFace*>(face.Next());
            WriteFace(*faces[f], copy, f < cornerRecords ? reinterpret_cast<CornerRecord*>(corners.Next()) : nullptr);
            into[f] = &copy->record;
        }
    });
    if (exhausted) throw std::bad_alloc();
}

}  // namespace

// The faces and the corner arrays each fill a run of their own, so that the
// copy writes two streams in order instead of blocks scattered over the
// chunks of two size classes.
void CopyFaceRecords(const FaceRecord* const* faces, int count, FaceRecord** into, WorkerPool* workers) {
    if (Shares(workers)) {
        const int cornerCount = SharedCornerCount(faces, count, workers);
        if (cornerCount >= 0) {
            CopyPlaced(faces, count, cornerCount, into, workers);
        } else {
            CopyOnWorkers(faces, count, into, workers);
        }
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
    ForEachRange(workers, pages, kPagesPerRange, [&](int64_t begin, int64_t end) {
        const auto offset = static_cast<size_t>(begin * kPageBytes);
        const size_t length = std::min(bytes, static_cast<size_t>(end * kPageBytes)) - offset;
        std::memcpy(static_cast<char*>(into) + offset, static_cast<const char*>(from) + offset, length);
    });
}

}  // namespace vornhost
