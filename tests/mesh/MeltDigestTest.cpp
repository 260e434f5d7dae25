// A melt of a fixed cage must give the same bytes on every build and under
// any x87 setting the process happens to have: the digest below is checked
// in, and the native and the 32-bit Windows builds both compare with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "FPU.h"
#include "MeltFixture.h"

namespace {

using vornhost::MeshData;

// A closed torus of 10 x 18 quads, every ninth cut into two triangles: 200
// faces. Coordinates come from exact float operations only, never from a
// mathematical library.
MeshData Cage() {
    const int nu = 10;
    const int nv = 18;
    MeshData mesh;
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const float x = (10 + static_cast<float>(i % 5) * 1.7f + static_cast<float>(j) * 0.37f) / 3.1f;
            const float y = static_cast<float>((j * 13) % 17) / 2.9f - 1.3f * static_cast<float>(i);
            const float z = static_cast<float>((i * j) % 11) * 0.123f - static_cast<float>(j) / 7.0f;
            mesh.positions.push_back({x, y, z});
            mesh.uvs.push_back({static_cast<float>(i) / nu, static_cast<float>(j) / nv});
        }
    }
    mesh.materials = {vornhost::Material{"Clay", {200, 120, 80, 255}}, vornhost::Material{"Slate", {60, 60, 70, 255}},
                      vornhost::Material{"Moss", {40, 110, 30, 255}}};
    auto vertex = [&](int i, int j) { return (j % nv) * nu + (i % nu); };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const int a = vertex(i, j), b = vertex(i + 1, j), c = vertex(i + 1, j + 1), d = vertex(i, j + 1);
            const auto material = static_cast<uint16_t>(mesh.faces.size() % 3);
            if ((j * nu + i) % 9 == 0) {
                mesh.faces.push_back({{{a, a}, {b, b}, {c, c}}, material});
                mesh.faces.push_back({{{a, a}, {c, c}, {d, d}}, material});
            } else {
                mesh.faces.push_back({{{a, a}, {b, b}, {c, c}, {d, d}}, material});
            }
        }
    }
    return mesh;
}

class Fnv1a {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ull;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

uint64_t Digest(const MeshData& mesh) {
    Fnv1a digest;
    for (const Vec3f& p : mesh.positions) digest.Add(p);
    for (const UV2f& uv : mesh.uvs) digest.Add(uv);
    for (const vornhost::MeshFace& face : mesh.faces) {
        digest.Add(static_cast<uint32_t>(face.corners.size()));
        for (const vornhost::MeshCorner& corner : face.corners) digest.Add(corner);
        digest.Add(face.material);
    }
    return digest.value();
}

constexpr uint64_t kMeltedCageDigest = 0x0969627E5043EF38ull;

class MeltDigestTest : public MeltTest {
protected:
    void TearDown() override {
        LoadControlWord(kExtensionControlWord);
        MeltTest::TearDown();
    }
    uint64_t MeltCage(bool subDivide = true) {
        host().Reset();
        AddSelected(Cage());
        core.subDivide = subDivide;
        core.passes = 2;
        // w = 3.7 as a 6-byte real: every w * x needs all 64 bits.
        core.tension = 37;
        core.logging = false;
        core.btnmeltClick();
        return Digest(Read(core.LastResult()));
    }
};

TEST_F(MeltDigestTest, MeltedCageHasTheCheckedInDigest) {
    const uint64_t digest = MeltCage();
    EXPECT_EQ(Read(core.LastResult()).faces.size(), 4 * 160u + 3 * 40u);
    EXPECT_EQ(digest, kMeltedCageDigest) << std::hex << digest;
}

// 0x027F is how Wine starts a process (53-bit significand); 0x007F rounds to
// 24 bits, as other code in the process, or code run by the message pump,
// might leave it. Smoothing alone forms its weight before the first pump.
TEST_F(MeltDigestTest, RunSetsItsOwnPrecisionAtTheStartAndAfterEveryPump) {
    for (bool subDivide : {true, false}) {
        SCOPED_TRACE(subDivide ? "divide and smooth" : "smooth only");
        core.onPump = nullptr;
        const uint64_t expected = MeltCage(subDivide);
        for (uint16_t word : {0x027F, 0x007F}) {
            LoadControlWord(word);
            EXPECT_EQ(MeltCage(subDivide), expected) << std::hex << word;
        }
        core.onPump = [](int) { LoadControlWord(0x007F); };
        EXPECT_EQ(MeltCage(subDivide), expected);
    }
}

}  // namespace
