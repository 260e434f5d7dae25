/*
 * Hashes a mesh through a fixed byte layout without ever building that layout whole. The counts go
 * in first; then the arrays are cut into parts, a batch of parts is filled on the pool, each into
 * its own buffer, and the calling thread feeds the buffers to the hash in layout order. The batch
 * size and the number of threads therefore affect only speed and memory, and the buffers are
 * reused from one batch to the next.
 */
#include "cli/ResultHash.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "parallel/WorkerPool.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// Puts fields in little-endian order at a pointer.
class LayoutBytes {
public:
    // Nothing checks the room left, so the caller sizes the memory for all it is going to add.
    explicit LayoutBytes(unsigned char* at) : at_(at) {}

    void Add(std::uint32_t value) {
        if constexpr (std::endian::native != std::endian::little) {
            // Reverses the bytes on a big-endian machine, 0x11223344 to 0x44332211, so the hash
            // does not depend on the machine.
            value = value >> 24 | (value >> 8 & 0xFF00) | (value << 8 & 0xFF0000) | value << 24;
        }
        std::memcpy(at_, &value, sizeof(value));
        at_ += sizeof(value);
    }
    // Takes the bits, not the number: 0.0 and -0.0 compare equal but hash differently.
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }

private:
    unsigned char* at_;
};

// The layout in parts of a few hundred kilobytes, each laid out on its own
// so that a batch of them is filled on the pool and hashed in order: the
// layout never exists whole in memory.
class LayoutParts {
    static constexpr std::size_t kItemsPerPart = std::size_t{1} << 16;

public:
    explicit LayoutParts(const vornhost::MeshData& mesh) : mesh_(mesh) {
        // The order of these three calls is the order of the layout, so changing it changes every
        // hash that covers more than one kind of array.
        Cut(Kind::Positions, mesh.positions.size(), kItemsPerPart);
        Cut(Kind::UVs, mesh.uvs.size(), kItemsPerPart);
        // Faces take more bytes each, so a part holds a quarter as many: 16384 quads of 40 bytes
        // make 655360 bytes, against 786432 for 65536 positions.
        Cut(Kind::Faces, mesh.faces.size(), kItemsPerPart / 4);
    }

    // Those of the largest part of positions, and of quads.
    static constexpr std::size_t kTypicalBytes = 12 * kItemsPerPart;

    std::size_t Count() const { return parts_.size(); }

    // Only reads the mesh and the list of parts, so threads may run it at the same time as long as
    // each has its own buffer.
    void Fill(std::size_t i, std::vector<unsigned char>& bytes) const {
        const Part& part = parts_[i];
        std::size_t size = 0;
        switch (part.kind) {
            case Kind::Positions: size = 12 * (part.end - part.begin); break;
            case Kind::UVs: size = 8 * (part.end - part.begin); break;
            case Kind::Faces:
                // Faces differ in their number of corners, so their sizes are summed: a triangle
                // takes 8 + 24 = 32 bytes, a quad 40.
                for (std::size_t f = part.begin; f < part.end; ++f) size += 8 + 8 * mesh_.faces[f].corners.size();
                break;
        }
        // The size must match exactly what the second switch writes, since the whole buffer is
        // hashed. A reused buffer keeps its capacity.
        bytes.resize(size);
        LayoutBytes out(bytes.data());
        switch (part.kind) {
            case Kind::Positions:
                for (std::size_t v = part.begin; v < part.end; ++v) {
                    const Vec3f& p = mesh_.positions[v];
                    out.Add(p.x);
                    out.Add(p.y);
                    out.Add(p.z);
                }
                break;
            case Kind::UVs:
                for (std::size_t t = part.begin; t < part.end; ++t) {
                    out.Add(mesh_.uvs[t].u);
                    out.Add(mesh_.uvs[t].v);
                }
                break;
            case Kind::Faces: {
                const bool withUVs = !mesh_.uvs.empty();
                for (std::size_t f = part.begin; f < part.end; ++f) {
                    const vornhost::MeshFace& face = mesh_.faces[f];
                    out.Add(static_cast<std::uint32_t>(face.corners.size()));
                    out.Add(static_cast<std::uint32_t>(face.material));
                    for (const vornhost::MeshCorner& corner : face.corners) {
                        out.Add(static_cast<std::uint32_t>(corner.vertex));
                        // Without uvs the corner's own index is ignored, so a leftover value there
                        // cannot change the hash.
                        out.Add(withUVs ? static_cast<std::uint32_t>(corner.uv) : std::uint32_t{0xFFFFFFFF});
                    }
                }
                break;
            }
        }
    }

private:
    enum class Kind { Positions, UVs, Faces };
    struct Part {
        Kind kind;
        std::size_t begin;
        std::size_t end;
    };

    void Cut(Kind kind, std::size_t count, std::size_t perPart) {
        // An empty array yields no part. 150000 positions yield three: 0 to 65536, 65536 to
        // 131072, and 131072 to 150000, each end excluded.
        for (std::size_t begin = 0; begin < count; begin += perPart) {
            parts_.push_back({kind, begin, std::min(count, begin + perPart)});
        }
    }

    // Held by reference, so the mesh has to stay alive and unchanged while the parts are in use.
    const vornhost::MeshData& mesh_;
    std::vector<Part> parts_;
};

}  // namespace

std::string ResultHash(const vornhost::MeshData& mesh, WorkerPool* workers) {
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state) throw std::bad_alloc();
    XXH3_128bits_reset(state.get());
    unsigned char counts[12];
    LayoutBytes header(counts);
    header.Add(static_cast<std::uint32_t>(mesh.positions.size()));
    header.Add(static_cast<std::uint32_t>(mesh.uvs.size()));
    header.Add(static_cast<std::uint32_t>(mesh.faces.size()));
    // An empty mesh has no parts, so these twelve bytes are all that its hash covers.
    XXH3_128bits_update(state.get(), counts, sizeof(counts));

    const LayoutParts parts(mesh);
    // Two parts per thread, so 4 threads fill up to 8 buffers before each round of hashing;
    // without a pool, one part at a time.
    const std::size_t batch = workers == nullptr ? 1 : static_cast<std::size_t>(workers->Threads()) * 2;
    // Room from this thread's heap, which keeps the run's freed memory; a
    // part of faces with many corners may still need more.
    std::vector<std::vector<unsigned char>> bytes(std::min(batch, parts.Count()));
    for (std::vector<unsigned char>& part : bytes) part.reserve(LayoutParts::kTypicalBytes);
    for (std::size_t first = 0; first < parts.Count(); first += batch) {
        const std::size_t count = std::min(batch, parts.Count() - first);
        // Each index writes a buffer of its own, so the chunks need no lock. The hashing below
        // relies on the whole batch being filled by then.
        ForEachChunk(workers, static_cast<std::int64_t>(count), [&](std::int64_t i) {
            parts.Fill(first + static_cast<std::size_t>(i), bytes[static_cast<std::size_t>(i)]);
        });
        // Stays sequential, because the hash depends on the order of the bytes.
        for (std::size_t i = 0; i < count; ++i) XXH3_128bits_update(state.get(), bytes[i].data(), bytes[i].size());
    }
    const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
    char text[33];
    // Both halves are padded with zeros to 16 digits, so the text has 32 characters even when a
    // half starts with zeros; the array's last place is for the terminator.
    std::snprintf(text, sizeof(text), "%016" PRIx64 "%016" PRIx64, static_cast<std::uint64_t>(hash.high64),
                  static_cast<std::uint64_t>(hash.low64));
    return text;
}
