#include "mesh/PreparedFaces.h"

#include <algorithm>

#include "mesh/MeshErrors.h"

namespace {

// Fewer faces than this are not worth handing to another thread.
constexpr int64_t kFacesPerChunk = 256;

struct Failure {
    int32_t face;
    std::exception_ptr error;
};

}  // namespace

void PreparedFaces::Prepare(FaceRecord* const* faces, int32_t begin, int32_t end, const SourceArrays& source,
                            VertexIndex& index, bool midpointPositions, WorkerPool* workers) {
    begin_ = begin;
    midpointPositions_ = midpointPositions;
    failingFace_ = end;
    failure_ = nullptr;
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
    UVObject* uvs = index.AppendUVs(4 * static_cast<std::size_t>(quads_[readable - begin]));
    // Only grown: what the last run of faces wrote is overwritten, not cleared.
    const auto pointCount = static_cast<std::size_t>(start_[readable - begin]);
    if (points_.size() < pointCount) points_.resize(pointCount);
    if (keys_.size() < pointCount) keys_.resize(pointCount);

    const int64_t chunks =
        workers != nullptr ? ChunkCountFor(*workers, readable - begin, kFacesPerChunk) : (readable > begin ? 1 : 0);
    std::vector<Failure> failures(static_cast<std::size_t>(chunks), Failure{readable, nullptr});
    const auto prepareChunk = [&](int64_t chunk) {
        const ChunkRange range = RangeOfChunk(readable - begin, chunks, chunk);
        for (auto f = static_cast<int32_t>(begin + range.begin); f < begin + range.end; ++f) {
            const int count = PointCount(f);
            if (count == 0) continue;
            FacePoint* points = points_.data() + Start(f);
            try {
                ComputeFacePoints(faces[f]->corners, (count - 1) / 2, f, source, midpointPositions, points);
            } catch (...) {
                failures[chunk] = {f, std::current_exception()};
                return;
            }
            // Corner k of the face's quad c is point 2c, 2c + 1, 2n or 2c - 1
            // (2n - 1 for c = 0).
            const int n = (count - 1) / 2;
            UVObject* uv = uvs + 4 * quads_[f - begin];
            for (int c = 0; c < n; ++c, uv += 4) {
                const int positions[4] = {2 * c, 2 * c + 1, 2 * n, c == 0 ? 2 * n - 1 : 2 * c - 1};
                for (int k = 0; k < 4; ++k) uv[k] = {points[positions[k]].u, points[positions[k]].v};
            }
            Key* keys = keys_.data() + Start(f);
            for (int p = 0; p < count; p += midpointPositions ? 1 : 2) {
                keys[p] = index.Prepare(points[p].x, points[p].y, points[p].z);
            }
        }
    };
    ForEachChunk(workers, chunks, prepareChunk);
    // Chunks run in face order, so the first failure of them all is the
    // first that a face-by-face run meets.
    for (const Failure& failure : failures) {
        if (failure.error != nullptr) {
            failingFace_ = failure.face;
            failure_ = failure.error;
            break;
        }
    }
}

void PreparedFaces::CompleteMidpoint(int32_t face, int p, const VertexIndex& index) {
    if (midpointPositions_) return;
    FacePoint* points = points_.data() + Start(face);
    ComputeMidpointPosition((PointCount(face) - 1) / 2, p, points);
    keys_[Start(face) + p] = index.Prepare(points[p].x, points[p].y, points[p].z);
}

void PreparedFaces::Clear() noexcept {
    start_.clear();
    quads_.clear();
    points_.clear();
    keys_.clear();
    failure_ = nullptr;
}

void PreparedFaces::Release() noexcept {
    Clear();
    start_.shrink_to_fit();
    quads_.shrink_to_fit();
    points_.shrink_to_fit();
    keys_.shrink_to_fit();
}
