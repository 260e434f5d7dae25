// The faces' corners in one compact array: per corner its vertex index and
// adjacent face, per face where its corners begin. Read in one streaming
// sweep over the host's records, it is what the ring walk reads in place of
// the scattered face records and corner blocks, and kept, it is what proves
// the next pass's faces the same: faces that match it give the same rings,
// whatever the host did to the object in between (renumbered faces on adding
// it, an adjacency of another convention, an edit made while the run
// handled input).
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/UninitializedAllocator.h"
#include "parallel/WorkerPool.h"
#include "tsxapi/TsxRecords.h"

class CornerArray {
public:
    // One face as the ring walk reads it.
    struct Face {
        const uint64_t* corners;
        int count;

        int CornerCount() const { return count; }
        int32_t Vertex(int c) const { return static_cast<int32_t>(static_cast<uint32_t>(corners[c])); }
        int32_t Adjacent(int c) const { return static_cast<int32_t>(static_cast<uint32_t>(corners[c] >> 32)); }
        // The first corner of v in the face, or -1.
        int FirstCornerOf(int32_t v) const {
            for (int c = 0; c < count; ++c) {
                if (Vertex(c) == v) return c;
            }
            return -1;
        }
    };

    static constexpr uint32_t kNoFace = 0xFFFFFFFFu;

    // Replaces the array with the faces' corners, spread over the workers
    // when there are any. Throws ERangeError as FirstCornerTable::Build does
    // (BrokenFace.h), for the lowest broken face. When firstFaces is given
    // (vertexCount entries), the same sweep puts each vertex's lowest face
    // there, the one that holds its first corner (kNoFace: in no face).
    void Build(FaceRecord* const* faces, int32_t faceCount, int32_t vertexCount, WorkerPool* workers,
               uint32_t* firstFaces = nullptr);
    // Whether the faces are those of the array, corner for corner; false
    // also for a missing face record or corner array, and when nothing is built.
    bool Matches(FaceRecord* const* faces, int32_t faceCount, WorkerPool* workers) const;
    // Gives the memory back; nothing matches afterwards.
    void Release() noexcept;

    int32_t Count() const { return faceCount_; }
    std::size_t CornerCount() const { return corners_.size(); }
    Face At(int32_t f) const {
        if (uniform_ > 0) return {corners_.data() + static_cast<std::size_t>(f) * uniform_, uniform_};
        const uint32_t begin = faceStart_[static_cast<std::size_t>(f)];
        return {corners_.data() + begin, static_cast<int>(faceStart_[static_cast<std::size_t>(f) + 1] - begin)};
    }

private:
    bool BuildUniform(FaceRecord* const* faces, int32_t count, int32_t vertexCount, WorkerPool* workers,
                      uint32_t* firstFaces, int corners);
    void BuildMixed(FaceRecord* const* faces, int32_t count, int32_t vertexCount, WorkerPool* workers,
                    uint32_t* firstFaces);
    static void FillFirstFaces(uint32_t* firstFaces, int32_t vertexCount, WorkerPool* workers);

    bool built_ = false;
    int32_t faceCount_ = 0;
    // The corner count of every face when all have the same (as every
    // subdivision's quads do): face f's corners then begin at f times it,
    // and the walk reads no start. 0 when they differ.
    int uniform_ = 0;
    // Otherwise faceStart_[f] is where face f's corners begin;
    // faceStart_[faceCount_] ends the last.
    std::vector<uint32_t, UninitializedAllocator<uint32_t>> faceStart_;
    // Vertex index in the low half, adjacent face in the high.
    std::vector<uint64_t, UninitializedAllocator<uint64_t>> corners_;
};
