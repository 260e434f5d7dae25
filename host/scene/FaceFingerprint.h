// A 128-bit hash of what a face adjacency reads and writes, so that the host
// can tell whether records others could write still hold the adjacency it
// computed for them without sorting their edges again.
#pragma once

#include <cstdint>
#include <optional>

#include "tsxapi/TsxRecords.h"

class WorkerPool;

namespace vornhost {

struct FaceFingerprint {
    int faceCount = 0;
    uint64_t low = 0;
    uint64_t high = 0;

    friend bool operator==(const FaceFingerprint&, const FaceFingerprint&) = default;
};

// Hashes, face by face in order, whether the face is null, its cornerCount
// and each of its first cornerCount corners' vertexIndex and adjacentFace.
// Ranges of a fixed number of faces are hashed apart and their hashes
// combined in order, so the value is the same for every number of threads;
// workers (may be null) share the ranges. Nothing when memory runs out.
std::optional<FaceFingerprint> FingerprintFaces(const FaceRecord* const* faces, int faceCount,
                                                WorkerPool* workers = nullptr);

}  // namespace vornhost
