// The part of subdividing a run of source faces that does not depend on the
// vertices numbered so far: every face's points, their vertex keys and the
// texture coordinates of its quads' corners. Faces
// are independent of one another, so a pool may share them out; what is
// prepared is the same for every thread count.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "mesh/FacePoints.h"
#include "mesh/UninitializedAllocator.h"
#include "mesh/VertexIndex.h"
#include "parallel/WorkerPool.h"

class PreparedFaces {
public:
    PreparedFaces() = default;
    PreparedFaces(const PreparedFaces&) = delete;
    PreparedFaces& operator=(const PreparedFaces&) = delete;
    ~PreparedFaces() { Settle(); }

    using Key = VertexIndex::PreparedPoint;

    // Faces [begin, end) of the source's face array (which may be null when
    // there are no faces to read), with keys as index would form them. An
    // error that reading face f raises (a missing face or corner array, an
    // index out of range, a coordinate that is no number) is kept, and no
    // face from f on is prepared; RaiseFailure raises it when the run gets
    // there, so that the run fails where, and as, it would face by face.
    // workers: null to work on the calling thread alone. Without
    // midpointPositions, the midpoints' positions and keys are left to
    // CompleteMidpoint (ComputeFacePoints tells why).
    // The texture coordinates of the faces' quads are appended to index's.
    void Prepare(FaceRecord* const* faces, int32_t begin, int32_t end, const SourceArrays& source, VertexIndex& index,
                 bool midpointPositions, WorkerPool* workers) {
        Begin(faces, begin, end, source, index, midpointPositions, workers);
        Finish();
    }
    // Prepare in two halves, so that the calling thread can number the block
    // before while the workers prepare this one: Begin reserves the block's
    // room and its texture coordinates (on the calling thread, which must not
    // resize index's lists until Finish) and hands the faces to the workers;
    // Finish waits for them. An error of the calling thread's part is raised
    // by Finish, where Prepare would raise it. Nothing of this block may be
    // read before Finish, and the block must be finished before it is begun
    // again, cleared or destroyed.
    void Begin(FaceRecord* const* faces, int32_t begin, int32_t end, const SourceArrays& source, VertexIndex& index,
               bool midpointPositions, WorkerPool* workers);
    void Finish();
    bool MidpointsPrepared() const { return midpointPositions_; }
    // Gives the odd-numbered point p of the face its position and key, once
    // Prepare left them out; nothing otherwise.
    void CompleteMidpoint(int32_t face, int p, const VertexIndex& index);
    // The same for the midpoints of the face's edges edges[0, count), at
    // most kMostCompleted of them.
    static constexpr int kMostCompleted = 16;
    void CompleteMidpoints(int32_t face, const int* edges, int count, const VertexIndex& index);

    // The first face that failed, or end when none did.
    int32_t FailingFace() const { return failingFace_; }
    [[noreturn]] void RaiseFailure() const { std::rethrow_exception(failure_); }

    // Of a face before FailingFace: its 2n + 1 points (none for n <= 0) in
    // the order of ComputeFacePoints, and their keys.
    int PointCount(int32_t face) const { return static_cast<int>(Start(face + 1) - Start(face)); }
    const FacePoint* Points(int32_t face) const { return points_.data() + Start(face); }
    const Key* Keys(int32_t face) const { return keys_.data() + Start(face); }

    // Forgets the faces; Release also gives the memory back.
    void Clear() noexcept;
    void Release() noexcept;

private:
    int64_t Start(int32_t face) const { return start_[face - begin_]; }
    void Reserve(FaceRecord* const* faces, int32_t end, VertexIndex& index);
    // Waits for chunks still under way.
    void Settle() noexcept;
    void PrepareChunk(int64_t chunk);
    // The first failure of the chunks, in face order, becomes the block's.
    void CollectFailures();

    int32_t begin_ = 0;
    bool midpointPositions_ = true;
    int32_t failingFace_ = 0;
    std::exception_ptr failure_;
    std::vector<int64_t> start_;  // per face and one more: its first point
    std::vector<int64_t> quads_;  // per face: the quads of the faces before it
    // Written by the workers before anything reads them: first touch there.
    std::vector<FacePoint, UninitializedAllocator<FacePoint>> points_;
    std::vector<Key, UninitializedAllocator<Key>> keys_;

    // The block under way between Begin and Finish.
    struct Failure {
        int32_t face;
        std::exception_ptr error;
    };
    FaceRecord* const* faces_ = nullptr;
    SourceArrays source_;
    const VertexIndex* index_ = nullptr;
    UVObject* uvs_ = nullptr;
    int32_t readable_ = 0;  // the faces before it are prepared
    int64_t chunks_ = 0;
    std::vector<Failure> failures_;  // per chunk
    std::function<void(int64_t)> task_;
    WorkerPool* workers_ = nullptr;  // the pool the chunks were begun on, if any
    std::exception_ptr beginFailure_;
};
