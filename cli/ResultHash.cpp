#include "cli/ResultHash.h"

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Collects the fields in little-endian order and hands them to the hash a
// block at a time, so that the layout never exists whole in memory.
class LayoutHasher {
public:
    LayoutHasher() : state_(XXH3_createState(), XXH3_freeState) {
        if (!state_) throw std::bad_alloc();
        XXH3_128bits_reset(state_.get());
    }

    void Add(std::uint32_t value) {
        if (used_ + 4 > sizeof(block_)) Flush();
        if constexpr (std::endian::native != std::endian::little) {
            value = value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
        }
        std::memcpy(block_ + used_, &value, sizeof(value));
        used_ += sizeof(value);
    }
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        Add(bits);
    }

    XXH128_hash_t Finish() {
        Flush();
        return XXH3_128bits_digest(state_.get());
    }

private:
    void Flush() {
        XXH3_128bits_update(state_.get(), block_, used_);
        used_ = 0;
    }

    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state_;
    unsigned char block_[4096];
    std::size_t used_ = 0;
};

}  // namespace

std::string ResultHash(const vornhost::MeshData& mesh) {
    LayoutHasher hasher;
    hasher.Add(static_cast<std::uint32_t>(mesh.positions.size()));
    hasher.Add(static_cast<std::uint32_t>(mesh.uvs.size()));
    hasher.Add(static_cast<std::uint32_t>(mesh.faces.size()));
    for (const Vec3f& p : mesh.positions) {
        hasher.Add(p.x);
        hasher.Add(p.y);
        hasher.Add(p.z);
    }
    for (const UV2f& uv : mesh.uvs) {
        hasher.Add(uv.u);
        hasher.Add(uv.v);
    }
    const bool withUVs = !mesh.uvs.empty();
    for (const vornhost::MeshFace& face : mesh.faces) {
        hasher.Add(static_cast<std::uint32_t>(face.corners.size()));
        hasher.Add(static_cast<std::uint32_t>(face.material));
        for (const vornhost::MeshCorner& corner : face.corners) {
            hasher.Add(static_cast<std::uint32_t>(corner.vertex));
            hasher.Add(withUVs ? static_cast<std::uint32_t>(corner.uv) : std::uint32_t{0xFFFFFFFF});
        }
    }
    const XXH128_hash_t hash = hasher.Finish();
    char text[33];
    std::snprintf(text, sizeof(text), "%016" PRIx64 "%016" PRIx64, static_cast<std::uint64_t>(hash.high64),
                  static_cast<std::uint64_t>(hash.low64));
    return text;
}
