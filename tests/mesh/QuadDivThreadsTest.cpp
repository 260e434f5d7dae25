// The subdivision sharing its work over a pool: the same result, to the bit,
// for every thread count and for none, whatever the mesh and the weld rule;
// and a cancel or a broken face ends it as it ends without threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/Exception.h"
#include "tests/mesh/HostCallRecorder.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;
using vornhost::MeshFace;

constexpr int kThreadCounts[] = {1, 2, 8};

// Enough faces for several blocks of faces and several chunks in each.
constexpr int kGridSide = 140;

void AddFace(MeshData& mesh, const std::vector<int>& vertices, uint16_t material = 0) {
    MeshFace& face = mesh.faces.emplace_back();
    face.material = material;
    for (int v : vertices) face.corners.push_back({v, v});
}

// An open grid whose points are off the float grid of round numbers (so the
// decimal text decides many midpoints), with a fin of three faces on one
// edge, a fan of 40 triangles around one vertex, a 70-gon, a second copy of
// one row at the same positions under other numbers, faces of one and of no
// corner, and three materials.
MeshData Assorted(bool withUVs) {
    MeshData mesh = meshes::Grid(kGridSide, kGridSide);
    uint32_t state = 12345;
    const auto jitter = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * 0x1p-24f * 0.3f;
    };
    for (Vec3f& p : mesh.positions) {
        p.x = p.x * 0.37f + jitter();
        p.y = p.y * 0.37f - jitter();
        p.z = jitter() * 7.0f;
    }
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) mesh.faces[f].material = static_cast<uint16_t>(f % 3);

    // Two more faces on the grid's first edge (vertices 0 and 1).
    const int finTip = static_cast<int>(mesh.positions.size());
    mesh.positions.push_back({0.2f, -0.1f, 1.5f});
    mesh.positions.push_back({0.2f, 0.3f, -1.25f});
    AddFace(mesh, {0, 1, finTip});
    AddFace(mesh, {1, 0, finTip + 1}, 2);

    const int hub = static_cast<int>(mesh.positions.size());
    mesh.positions.push_back({-3, -3, 0.1f});
    for (int k = 0; k < 40; ++k) mesh.positions.push_back({-3 + 0.05f * k, -4 - 0.01f * k * k, 0.3f});
    for (int k = 0; k + 1 < 40; ++k) AddFace(mesh, {hub, hub + 1 + k, hub + 2 + k}, 1);

    const int rim = static_cast<int>(mesh.positions.size());
    std::vector<int> polygon;
    for (int k = 0; k < 70; ++k) {
        mesh.positions.push_back({60 + 0.7f * k, 60 - 0.013f * k * k, 0.001f * k});
        polygon.push_back(rim + k);
    }
    AddFace(mesh, polygon);

    // Coincident with the grid's first row, but numbered apart.
    const int row = static_cast<int>(mesh.positions.size());
    for (int i = 0; i <= kGridSide; ++i) mesh.positions.push_back(mesh.positions[i]);
    for (int i = 0; i < kGridSide; ++i) AddFace(mesh, {row + i + 1, row + i, kGridSide + 1 + i});

    AddFace(mesh, {hub});
    mesh.faces.emplace_back();

    mesh.uvs.clear();
    if (withUVs) {
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            mesh.uvs.push_back({mesh.positions[v].x * 0.01f + 0.001f, 1 - mesh.positions[v].y * 0.013f});
        }
    }
    return mesh;
}

struct ThreadsCase {
    const char* name;
    std::function<MeshData()> mesh;
    WeldRule rule;
    bool setRule;  // the extension never sets one
};

void PrintTo(const ThreadsCase& threadsCase, std::ostream* os) { *os << threadsCase.name; }

const ThreadsCase kThreadsCases[] = {
    {"AssortedWithUVs", [] { return Assorted(true); }, WeldRule::Key(), false},
    {"AssortedWithoutUVs", [] { return Assorted(false); }, WeldRule::Key(), false},
    {"AssortedKeyRuleCounted", [] { return Assorted(true); }, WeldRule::Key(), true},
    {"AssortedExact", [] { return Assorted(true); }, WeldRule::Exact(), true},
    {"AssortedWithin", [] { return Assorted(true); }, WeldRule::Within(0.02L), true},
    {"HighValence", [] { return meshes::Bipyramid(300); }, WeldRule::Key(), false},
    {"TorusCage", meshes::TorusCage, WeldRule::Key(), false},
};

class QuadDivThreadsTest : public MeltTest, public testing::WithParamInterface<ThreadsCase> {
protected:
    // The result of dividing source, with a pool of this many threads or,
    // for 0, none.
    MeshData Divide(tsxHandle source, int threads) {
        std::unique_ptr<WorkerPool> pool;
        if (threads > 0) pool = std::make_unique<WorkerPool>(threads);
        if (GetParam().setRule) core.SetWeldRule(GetParam().rule);
        core.SetWorkers(pool.get());
        core.QuadDiv(source);
        core.SetWorkers(nullptr);
        EXPECT_NE(core.LastResult(), 0u);
        return Read(core.LastResult());
    }
};

TEST_P(QuadDivThreadsTest, GivesTheSameHostArraysForEveryThreadCount) {
    const tsxHandle source = AddSelected(GetParam().mesh());
    const MeshData alone = Divide(source, 0);
    const DivideStatistics aloneStatistics = core.LastDivide();
    ASSERT_GT(alone.faces.size(), 0u);
    for (int threads : kThreadCounts) {
        SCOPED_TRACE(threads);
        const MeshData shared = Divide(source, threads);
        // Bit for bit: -0 and NaN would hide behind ==.
        ASSERT_EQ(shared.positions.size(), alone.positions.size());
        EXPECT_EQ(0,
                  std::memcmp(shared.positions.data(), alone.positions.data(), alone.positions.size() * sizeof(Vec3f)));
        ASSERT_EQ(shared.uvs.size(), alone.uvs.size());
        EXPECT_EQ(0, std::memcmp(shared.uvs.data(), alone.uvs.data(), alone.uvs.size() * sizeof(UV2f)));
        EXPECT_EQ(shared.faces, alone.faces);
        EXPECT_EQ(core.LastDivide().vertices, aloneStatistics.vertices);
        EXPECT_EQ(core.LastDivide().welds.welded, aloneStatistics.welds.welded);
        EXPECT_EQ(core.LastDivide().welds.maxDistance, aloneStatistics.welds.maxDistance);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, QuadDivThreadsTest, testing::ValuesIn(kThreadsCases),
                         [](const auto& info) { return std::string(info.param.name); });

class QuadDivThreadsEndTest : public MeltTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MeltTest::SetUp();
        pool = std::make_unique<WorkerPool>(GetParam());
        core.SetWorkers(pool.get());
    }
    void TearDown() override {
        core.SetWorkers(nullptr);
        MeltTest::TearDown();
    }

    std::unique_ptr<WorkerPool> pool;
};

// A cancel in the middle of a block of faces already prepared: nothing built,
// the pumps stopping at the cancel, and the next run unaffected.
TEST_P(QuadDivThreadsEndTest, CancelLeavesTheSceneAsWithoutThreads) {
    const MeshData mesh = Assorted(true);
    const tsxHandle source = AddSelected(mesh);
    core.cancelAtPump = 3000;
    RecordCalls();
    core.QuadDiv(source);

    EXPECT_EQ(core.pumps, 3000);
    EXPECT_EQ(core.meter.size(), 3000u);
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{source});
    EXPECT_EQ(host().selection(), source);
    EXPECT_TRUE(CallsNamed(hostCalls, {"tsxPolyhCreate", "tsxCalloc", "tsxSceneAddObject"}).empty());
    EXPECT_EQ(core.FDivideCancelled, 1);
    EXPECT_EQ(core.FCancelRequested, 0);
    EXPECT_EQ(core.LastResult(), 0u);
    EXPECT_EQ(core.LastDivide().quads, 0);

    core.cancelAtPump = 0;
    core.QuadDiv(source);
    const MeshData shared = Read(core.LastResult());
    core.SetWorkers(nullptr);
    core.QuadDiv(source);
    EXPECT_EQ(shared.faces, Read(core.LastResult()).faces);
}

// Faces after a broken one are prepared before the run gets there; the run
// still pumps up to the broken face and fails there, with the error it gives
// without threads.
struct BrokenFace {
    const char* name;
    // Breaks corner 1 of the face.
    std::function<void(MeshData&, MeshFace&)> breakIt;
};

// Corner 1 of the face moves to a vertex of its own at this position.
void MoveCorner(MeshData& mesh, MeshFace& face, Vec3f position) {
    face.corners[1] = {static_cast<int>(mesh.positions.size()), static_cast<int>(mesh.uvs.size())};
    mesh.positions.push_back(position);
    mesh.uvs.push_back({0.5f, 0.5f});
}

const BrokenFace kBrokenFaces[] = {
    {"VertexOutOfRange", [](MeshData&, MeshFace& face) { face.corners[1].vertex = 1 << 30; }},
    {"CornerNotFinite",
     [](MeshData& mesh, MeshFace& face) {
         MoveCorner(mesh, face, {0, std::numeric_limits<float>::infinity(), 0});
     }},
    {"KeyOutOfRange",
     [](MeshData& mesh, MeshFace& face) {
         MoveCorner(mesh, face, {0x1p120f, 0, 0});
     }},
};

TEST_P(QuadDivThreadsEndTest, BrokenFaceFailsWhereItFailsWithoutThreads) {
    constexpr int kBroken = 7001;
    for (const BrokenFace& broken : kBrokenFaces) {
        SCOPED_TRACE(broken.name);
        MeshData mesh = Assorted(true);
        broken.breakIt(mesh, mesh.faces[kBroken]);
        const tsxHandle source = AddSelected(mesh);
        std::string messages[2];
        int pumps[2];
        for (int run = 0; run < 2; ++run) {
            core.SetWorkers(run == 0 ? nullptr : pool.get());
            core.pumps = 0;
            try {
                core.QuadDiv(source);
                ADD_FAILURE() << "no error";
            } catch (const Exception& error) {
                messages[run] = std::string(error.ClassName()) + ": " + error.Message();
            }
            pumps[run] = core.pumps;
            EXPECT_EQ(core.LastResult(), 0u);
        }
        EXPECT_EQ(pumps[0], kBroken + 1);
        EXPECT_EQ(pumps[1], pumps[0]);
        EXPECT_NE(messages[0].find("Face 7001"), std::string::npos) << messages[0];
        EXPECT_EQ(messages[1], messages[0]);
        EXPECT_EQ(Scene().back(), source) << "nothing added";
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, QuadDivThreadsEndTest, testing::ValuesIn(kThreadCounts));

}  // namespace
