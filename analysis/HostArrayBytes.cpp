/*
 * Turns record counts into bytes for each array from fixed 32-bit sizes, so a 64-bit build reports
 * the same figures.
 */
#include "analysis/HostArrayBytes.h"

#include "host/scene/HostAllocator.h"
#include "tsxapi/TsxRecords.h"

namespace {

constexpr std::uint64_t kVertexBytes = 12;
constexpr std::uint64_t kUVBytes = 8;
constexpr std::uint64_t kPointerBytes = 4;
constexpr std::uint64_t kHostFaceBytes = 28;
constexpr std::uint64_t kCornerBytes = 16;
constexpr std::uint64_t kDividedCornerRoom = 5;

// These three sizes must hold in every build; the two below depend on 4-byte pointers, hence the
// guard.
static_assert(sizeof(Vec3f) == kVertexBytes && sizeof(UV2f) == kUVBytes && sizeof(CornerRecord) == kCornerBytes);
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(FaceRecord*) == kPointerBytes && sizeof(vornhost::HostFace) == kHostFaceBytes);
#endif

}  // namespace

HostArrayBytes ExactArrayBytes(std::uint64_t vertices, std::uint64_t uvs, std::uint64_t faces, std::uint64_t corners) {
    return {vertices * kVertexBytes, uvs * kUVBytes, faces * kPointerBytes, faces * kHostFaceBytes,
            corners * kCornerBytes};
}

// For 100 quads the corner arrays take 100 × 5 × 16 = 8000 bytes, where ExactArrayBytes with 400
// corners gives 6400.
HostArrayBytes DividedArrayBytes(std::uint64_t vertices, std::uint64_t uvs, std::uint64_t quads) {
    return {(vertices + 1) * kVertexBytes, uvs * kUVBytes, quads * kPointerBytes, quads * kHostFaceBytes,
            quads * kDividedCornerRoom * kCornerBytes};
}
