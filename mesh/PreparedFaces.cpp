#include "mesh/PreparedFaces.h"

#include <algorithm>
#include <utility>

#include "mesh/MeshErrors.h"

namespace {

// Fewer faces than this are not worth handing to another thread.
constexpr int64_t kFacesPerChunk = 256;

}  // namespace

void PreparedFaces::Begin(FaceRecord* const* faces, int32_t begin, int32_t end, const SourceArrays& source,
                          VertexIndex& index, bool midpointPositions, WorkerPool* workers) {
    begin_ = begin;
    midpointPositions_ = midpointPositions;
    failingFace_ = end;
    failure_ = nullptr;
    beginFailure_ = nullptr;
    faces_ = faces;
    source_ = source;
    index_ = &index;
    workers_ = nullptr;
    chunks_ = 0;
    try {
        Reserve(faces, end, index);
        readable_ = failingFace_;
        chunks_ = workers != nullptr ? ChunkCountFor(*workers, readable_ - begin, kFacesPerChunk)
                                     : (readable_ > begin ? 1 : 0);
        failures_.assign(static_cast<std::size_t>(chunks_), Failure{readable_, nullptr});
    } catch (...) {
        beginFailure_ = std::current_exception();
        return;
    }
    if (workers == nullptr) {
        for (int64_t chunk = 0; chunk < chunks_; ++chunk) PrepareChunk(chunk);
        return;
    }
    task_ = [this](int64_t chunk) { PrepareChunk(chunk); };
    workers_ = workers;
    workers->BeginChunks(chunks_, task_);
}

void PreparedFaces::Finish() {
    if (workers_ != nullptr) {
        // PrepareChunk keeps its errors, so nothing is thrown here.
        workers_->FinishChunks();
        workers_ = nullptr;
    }
    if (beginFailure_ != nullptr) std::rethrow_exception(std::exchange(beginFailure_, nullptr));
    CollectFailures();
}

// The faces' point counts up to the first that cannot be read, and room for
// their points, keys and texture coordinates.
void PreparedFaces::Reserve(FaceRecord* const* faces, int32_t end, VertexIndex& index) {
    const int32_t begin = begin_;
    const auto faceCount = static_cast<std::size_t>(end - begin);
    start_.resize(faceCount + 1);
    start_[0] = 0;
    quads_.resize(faceCount + 1);
    quads_[0] = 0;
    for (int32_t f = begin; f < end; ++f) {
        const FaceRecord* face = faces != nullptr ? faces[f] : nullptr;
        int64_t count = 0;
        try {
            if (face == nullptr) ThrowMissingFace(f);
            const int n = face->cornerCount;
            if (n > 0 && face->corners == nullptr) ThrowMissingCorners(f, n);
            count = n > 0 ? 2 * int64_t{n} + 1 : 0;
        } catch (...) {
            failingFace_ = f;
            failure_ = std::current_exception();
            break;
        }
        start_[f - begin + 1] = start_[f - begin] + count;
        quads_[f - begin + 1] = quads_[f - begin] + count / 2;
    }
    const int32_t readable = failingFace_;
    uvs_ = index.AppendUVs(4 * static_cast<std::size_t>(quads_[readable - begin]));
    // Only grown: what the last run of faces wrote is overwritten, not cleared.
    const auto pointCount = static_cast<std::size_t>(start_[readable - begin]);
    if (points_.size() < pointCount) points_.resize(pointCount);
    if (keys_.size() < pointCount) keys_.resize(pointCount);
}

void PreparedFaces::PrepareChunk(int64_t chunk) {
    const int32_t begin = begin_;
    const ChunkRange range = RangeOfChunk(readable_ - begin, chunks_, chunk);
    for (auto f = static_cast<int32_t>(begin + range.begin); f < begin + range.end; ++f) {
        const int count = PointCount(f);
        if (count == 0) continue;
        FacePoint* points = points_.data() + Start(f);
        try {
            ComputeFacePoints(faces_[f]->corners, (count - 1) / 2, f, source_, midpointPositions_, points);
        } catch (...) {
            failures_[static_cast<std::size_t>(chunk)] = {f, std::current_exception()};
            return;
        }
        // Corner k of the face's quad c is point 2c, 2c + 1, 2n or 2c - 1
        // (2n - 1 for c = 0).
        const int n = (count - 1) / 2;
        UVObject* uv = uvs_ + 4 * quads_[f - begin];
        for (int c = 0; c < n; ++c, uv += 4) {
            const int positions[4] = {2 * c, 2 * c + 1, 2 * n, c == 0 ? 2 * n - 1 : 2 * c - 1};
            for (int k = 0; k < 4; ++k) uv[k] = {points[positions[k]].u, points[positions[k]].v};
        }
        index_->PrepareEach(points, count, midpointPositions_ ? 1 : 2, keys_.data() + Start(f));
    }
}

void PreparedFaces::CollectFailures() {
    // Chunks run in face order, so the first failure of them all is the
    // first that a face-by-face run meets.
    for (const Failure& failure : failures_) {
        if (failure.error != nullptr) {
            failingFace_ = failure.face;
            failure_ = failure.error;
            break;
        }
    }
    failures_.clear();
}

void PreparedFaces::CompleteMidpoint(int32_t face, int p, const VertexIndex& index) {
    if (midpointPositions_) return;
    FacePoint* points = points_.data() + Start(face);
    ComputeMidpointPosition((PointCount(face) - 1) / 2, p, points);
    keys_[Start(face) + p] = index.Prepare(points[p].x, points[p].y, points[p].z);
}

void PreparedFaces::CompleteMidpoints(int32_t face, const int* edges, int count, const VertexIndex& index) {
    if (midpointPositions_) return;
    const int n = (PointCount(face) - 1) / 2;
    FacePoint* points = points_.data() + Start(face);
    Key* keys = keys_.data() + Start(face);
    long double sums[kMostCompleted];
    for (int i = 0; i < count; ++i) {
        const int p = 2 * edges[i] + 1;
        ComputeMidpointPosition(n, p, points);
        sums[i] = VertexKeySum(points[p].x, points[p].y, points[p].z);
    }
    // Read back only once every sum is stored (VertexIndex::PrepareEach).
    for (int i = 0; i < count; ++i) {
        const FacePoint& point = points[2 * edges[i] + 1];
        keys[2 * edges[i] + 1] = index.PrepareWithSum(point.x, point.y, point.z, sums[i]);
    }
}

// A block abandoned while the workers still prepare it (a cancel, an error
// of the block before) is waited for before its memory goes.
void PreparedFaces::Settle() noexcept {
    if (workers_ == nullptr) return;
    try {
        workers_->FinishChunks();
    } catch (...) {
        // PrepareChunk keeps its errors; there is nothing to pass on.
    }
    workers_ = nullptr;
}

void PreparedFaces::Clear() noexcept {
    Settle();
    start_.clear();
    quads_.clear();
    points_.clear();
    keys_.clear();
    failures_.clear();
    failure_ = nullptr;
    beginFailure_ = nullptr;
}

void PreparedFaces::Release() noexcept {
    Clear();
    start_.shrink_to_fit();
    quads_.shrink_to_fit();
    points_.shrink_to_fit();
    keys_.shrink_to_fit();
}
