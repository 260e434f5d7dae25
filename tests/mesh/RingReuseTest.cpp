// The rings built in the first pass serve the later ones only while each
// pass takes the last one's output with the same corners: anything that
// changes the topology between passes makes the next pass build them again,
// with the result of a fresh pass over what it then reads.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "bridge/tsxTypes.h"
#include "host/scene/Polyhedron.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

bool SameBits(const std::vector<Vec3f>& a, const std::vector<Vec3f>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3f)) == 0;
}

// Two vertices far apart trade places in every face: the same counts, other corners.
constexpr int32_t kSwappedA = 0;
constexpr int32_t kSwappedB = 95;
int32_t Swapped(int32_t v) { return v == kSwappedA ? kSwappedB : v == kSwappedB ? kSwappedA : v; }

// Adjacency by another rule: one corner of the first face leads to the last
// face, which does not hold its vertex.
bool gOtherAdjacency = false;
tsx::tsxPolyhComputeFaceAdjacency_fn* gHostAdjacency = nullptr;
int TSXAPI_CC AdjacencyOfAnotherRule(tsxHandle polyhedron) {
    const int result = gHostAdjacency(polyhedron);
    if (gOtherAdjacency) {
        vornhost::Polyhedron* mesh = vornhost::CurrentHost().FindPolyhedron(polyhedron);
        mesh->faces()[0]->corners[0].adjacentFace = mesh->faceCount() - 1;
    }
    return result;
}

class RingReuseTest : public MeltTest {
protected:
    void SetUp() override {
        MeltTest::SetUp();
        gOtherAdjacency = false;
        gHostAdjacency = tsx::tsxPolyhComputeFaceAdjacency;
        tsx::tsxPolyhComputeFaceAdjacency = AdjacencyOfAnotherRule;
        core.subDivide = false;
        core.tension = 37;
    }
    void TearDown() override {
        tsx::tsxPolyhComputeFaceAdjacency = gHostAdjacency;
        MeltTest::TearDown();
    }

    // One pass of a core that has never seen the mesh.
    std::vector<Vec3f> FreshPass(const MeshData& input) {
        RecordingMeltCore fresh;
        fresh.subDivide = false;
        fresh.tension = core.tension;
        fresh.keepBorders = core.keepBorders;
        const tsxHandle copy = AddSelected(input);
        fresh.RegisterAddedObject(copy);
        fresh.Melt();
        return Read(fresh.LastResult()).positions;
    }
};

struct KeptCase {
    const char* name;
    MeshData (*mesh)();
    bool keepBorders;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

const KeptCase kKeptCases[] = {
    {"ClosedCage", meshes::TorusCage, false},
    {"GridWithHeldBorders", [] { return meshes::Grid(6, 5); }, true},
};

class RingsKeptTest : public RingReuseTest, public testing::WithParamInterface<KeptCase> {};

TEST_P(RingsKeptTest, AreBuiltOnceAndGiveWhatFreshPassesGive) {
    const MeshData mesh = GetParam().mesh();
    core.keepBorders = GetParam().keepBorders;
    std::vector<Vec3f> expected = mesh.positions;
    for (int pass = 0; pass < 3; ++pass) {
        MeshData input = mesh;
        input.positions = expected;
        expected = FreshPass(input);
        host().Reset();
    }

    AddExtensionCopy(mesh);
    core.passes = 3;
    core.Melt();
    EXPECT_EQ(core.RingBuilds(), TMeltCore::kRingsKeptBetweenPasses ? 1 : 3);
    EXPECT_TRUE(SameBits(Read(core.LastResult()).positions, expected));
}

INSTANTIATE_TEST_SUITE_P(Meshes, RingsKeptTest, testing::ValuesIn(kKeptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each change is made as pass 2 begins.
struct ChangeCase {
    const char* name;
    std::function<void(RingReuseTest&, RecordingMeltCore&)> change;
};

void SwapInEveryFace(vornhost::Polyhedron& mesh) {
    for (int f = 0; f < mesh.faceCount(); ++f) {
        FaceRecord* face = mesh.faces()[f];
        for (int c = 0; c < face->cornerCount; ++c)
            face->corners[c].vertexIndex = Swapped(face->corners[c].vertexIndex);
    }
}

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const ChangeCase kChangeCases[] = {
    {"UserSelectsAnotherObjectOfTheSameCounts",
     [](RingReuseTest&, RecordingMeltCore&) {
         MeshData other = meshes::TorusCage();
         for (vornhost::MeshFace& face : other.faces) {
             for (vornhost::MeshCorner& corner : face.corners) corner.vertex = Swapped(corner.vertex);
         }
         vornhost::Host& host = vornhost::CurrentHost();
         host.AddToScene(host.CreatePolyhedron(other), true);
     }},
    {"HostRenumbersTheOutputsCorners",
     [](RingReuseTest&, RecordingMeltCore& core) {
         SwapInEveryFace(*vornhost::CurrentHost().FindPolyhedron(core.FTarget));
     }},
    {"HostComputesTheNextAdjacencyByAnotherRule", [](RingReuseTest&, RecordingMeltCore&) { gOtherAdjacency = true; }},
};

class RingsRebuiltTest : public RingReuseTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(RingsRebuiltTest, WhenTheTopologyChangesBetweenPasses) {
    AddExtensionCopy(meshes::TorusCage());
    core.passes = 2;
    core.onPassBegins = [&](int pass) {
        if (pass == 2) GetParam().change(*this, core);
    };
    bool secondPassSeen = false;
    MeshData secondInput;
    core.onPump = [&](int) {
        if (!secondPassSeen && core.phases.back() == "Pass 2 of 2") {
            secondInput = Read(core.FSource);
            secondPassSeen = true;
        }
    };
    core.Melt();
    ASSERT_TRUE(secondPassSeen);
    EXPECT_EQ(core.RingBuilds(), 2);
    const std::vector<Vec3f> result = Read(core.LastResult()).positions;
    EXPECT_TRUE(SameBits(result, FreshPass(secondInput)));
}

INSTANTIATE_TEST_SUITE_P(Changes, RingsRebuiltTest, testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
