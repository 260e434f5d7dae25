// result_hash is XXH3-128 of the layout its header describes, so that another
// tool can rebuild it: the layout is written out here byte by byte.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/ResultHash.h"
#include "parallel/WorkerPool.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

void Put(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xFF);
}
void Put(std::string& bytes, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Put(bytes, bits);
}

std::string HexOf(const std::string& bytes) {
    const XXH128_hash_t hash = XXH3_128bits(bytes.data(), bytes.size());
    char text[33];
    std::snprintf(text, sizeof(text), "%016" PRIx64 "%016" PRIx64, static_cast<std::uint64_t>(hash.high64),
                  static_cast<std::uint64_t>(hash.low64));
    return text;
}

// A triangle and a quad sharing an edge, the quad in a second material.
vornhost::MeshData TwoFaces() {
    vornhost::MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, -0.0f}, {2, 0.5f, 1e-38f}};
    mesh.faces = {{{{0, 2}, {1, 1}, {2, 0}}, 0}, {{{1, 0}, {4, 1}, {2, 2}, {3, 1}}, 1}};
    return mesh;
}

TEST(ResultHashTest, IsXxh3Of128BitsOverTheWrittenLayout) {
    vornhost::MeshData mesh = TwoFaces();
    mesh.uvs = {{0, 0}, {0.5f, 1}, {1, 0.25f}};
    std::string bytes;
    for (const std::uint32_t count : {5u, 3u, 2u}) Put(bytes, count);
    for (const Vec3f& p : mesh.positions) {
        Put(bytes, p.x);
        Put(bytes, p.y);
        Put(bytes, p.z);
    }
    for (const UV2f& uv : mesh.uvs) {
        Put(bytes, uv.u);
        Put(bytes, uv.v);
    }
    for (const std::uint32_t field : {3u, 0u, 0u, 2u, 1u, 1u, 2u, 0u, 4u, 1u, 1u, 0u, 4u, 1u, 2u, 2u, 3u, 1u}) {
        Put(bytes, field);
    }
    EXPECT_EQ(ResultHash(mesh), HexOf(bytes));
}

TEST(ResultHashTest, WithoutUvsEveryCornerHoldsTheNoneIndex) {
    const vornhost::MeshData mesh = TwoFaces();  // its corners' uv indices are stale and must not count
    std::string bytes;
    for (const std::uint32_t count : {5u, 0u, 2u}) Put(bytes, count);
    for (const Vec3f& p : mesh.positions) {
        Put(bytes, p.x);
        Put(bytes, p.y);
        Put(bytes, p.z);
    }
    const std::uint32_t none = 0xFFFFFFFF;
    for (const std::uint32_t field :
         {3u, 0u, 0u, none, 1u, none, 2u, none, 4u, 1u, 1u, none, 4u, none, 2u, none, 3u, none}) {
        Put(bytes, field);
    }
    EXPECT_EQ(ResultHash(mesh), HexOf(bytes));
}

// Each part of the arrays reaches the hash: a change anywhere changes it,
// even one that only flips the sign of a zero.
TEST(ResultHashTest, EveryFieldCounts) {
    const vornhost::MeshData base = TwoFaces();
    const std::string hash = ResultHash(base);
    const auto differs = [&](auto change) {
        vornhost::MeshData mesh = base;
        change(mesh);
        return ResultHash(mesh) != hash;
    };
    EXPECT_TRUE(differs([](vornhost::MeshData& m) { m.positions[3].z = 0.0f; }));
    EXPECT_TRUE(differs([](vornhost::MeshData& m) { m.faces[1].material = 0; }));
    EXPECT_TRUE(differs([](vornhost::MeshData& m) { m.faces[0].corners[1].vertex = 3; }));
    EXPECT_TRUE(differs([](vornhost::MeshData& m) { std::swap(m.faces[0], m.faces[1]); }));
    EXPECT_TRUE(differs([](vornhost::MeshData& m) { m.uvs = {{0, 0}, {0, 0}, {0, 0}}; }));
    EXPECT_FALSE(differs([](vornhost::MeshData& m) { m.faces[0].corners[1].uv = 7; })) << "no uvs: the index is none";
}

// Arrays long enough to be laid out in many parts give the hash of the whole
// layout, without a pool and on pools of 1, 3 and 8 threads.
TEST(ResultHashTest, LargeMeshesHashOverManyParts) {
    vornhost::MeshData mesh;
    std::string bytes;
    for (const std::uint32_t count : {70001u, 65537u, 20000u}) Put(bytes, count);
    for (int i = 0; i < 70001; ++i) {
        mesh.positions.push_back({static_cast<float>(i), 0.5f, -static_cast<float>(i)});
        Put(bytes, static_cast<float>(i));
        Put(bytes, 0.5f);
        Put(bytes, -static_cast<float>(i));
    }
    for (int i = 0; i < 65537; ++i) {
        mesh.uvs.push_back({static_cast<float>(i % 9), -0.25f * static_cast<float>(i)});
        Put(bytes, static_cast<float>(i % 9));
        Put(bytes, -0.25f * static_cast<float>(i));
    }
    for (int f = 0; f < 20000; ++f) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        face.material = static_cast<std::uint16_t>(f % 3);
        Put(bytes, static_cast<std::uint32_t>(f % 5));
        Put(bytes, static_cast<std::uint32_t>(f % 3));
        for (int c = 0; c < f % 5; ++c) {
            face.corners.push_back({f + c, f * 2 + c});
            Put(bytes, static_cast<std::uint32_t>(f + c));
            Put(bytes, static_cast<std::uint32_t>(f * 2 + c));
        }
    }
    const std::string expected = HexOf(bytes);
    EXPECT_EQ(ResultHash(mesh), expected);
    for (const int threads : {1, 3, 8}) {
        WorkerPool workers(threads);
        EXPECT_EQ(ResultHash(mesh, &workers), expected) << threads << " threads";
    }
}

}  // namespace
