// A melt of a fixed cage must give the same bytes on every build and under
// any x87 setting the process happens to have: the digest below is checked
// in, and the native and the 32-bit Windows builds both compare with it.
#include <gtest/gtest.h>

#include <cstdint>

#include "bridge/FPU.h"
#include "host/scene/MeshDigest.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

class MeltDigestTest : public MeltTest {
protected:
    void TearDown() override {
        LoadControlWord(kExtensionControlWord);
        MeltTest::TearDown();
    }
    uint64_t MeltCage(bool subDivide = true) {
        host().Reset();
        AddSelected(meshes::TorusCage());
        core.subDivide = subDivide;
        core.passes = meshes::kTorusCageMeltPasses;
        core.tension = meshes::kTorusCageMeltTension;
        core.Melt();
        return vornhost::MeshDigest(Read(core.LastResult()));
    }
};

TEST_F(MeltDigestTest, MeltedCageHasTheCheckedInDigest) {
    const uint64_t digest = MeltCage();
    EXPECT_EQ(Read(core.LastResult()).faces.size(), 4 * 160u + 3 * 40u);
    EXPECT_EQ(digest, meshes::kMeltedTorusCageDigest) << std::hex << digest;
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
