// A cancel during a pass, at each pump rate and on several threads: the
// pass's copy holds the new positions of the vertices before some vertex i
// and the input's from i on, exactly as the one-thread pass cancelled at
// vertex i leaves it; the copy replaces its input and no later pass runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "parallel/WorkerPool.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;
using PumpRate = RecordingMeltCore::PumpRate;

bool SameBits(const Vec3f& a, const Vec3f& b) { return std::memcmp(&a, &b, sizeof(Vec3f)) == 0; }

struct CancelCase {
    const char* name;
    PumpRate rate;
    int threads;  // 0: no workers
    bool keepBorders;
    int32_t cancelAtVertex;
    int cancelAtPassPump;  // 0: at the vertex
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

// The grid is large enough for several runs of vertices per thread.
constexpr int kGridSide = 160;
constexpr int32_t kVertices = (kGridSide + 1) * (kGridSide + 1);

const CancelCase kCases[] = {
    {"EveryRingEntry", PumpRate::EveryRingEntry, 0, false, 9001, 0},
    {"EveryVertex", PumpRate::EveryVertex, 0, false, 9001, 0},
    {"EveryVertexHeldBorders", PumpRate::EveryVertex, 0, true, 9001, 0},
    {"OneThreadPool", PumpRate::EveryVertex, 1, false, 9001, 0},
    // Under threads this thread pumps at vertex 0 before the others start,
    // and then at each vertex of its own blocks (of 512, the first taken
    // before the others start): a cancel at its 400th pump finds the others
    // behind it and ahead of it.
    {"FourThreadsAtTheStart", PumpRate::EveryVertex, 4, false, 0, 0},
    {"FourThreads", PumpRate::EveryVertex, 4, false, 0, 400},
    {"FourThreadsHeldBorders", PumpRate::EveryVertex, 4, true, 0, 400},
    {"SevenThreads", PumpRate::EveryVertex, 7, false, 0, 400},
};

class PassCancelTest : public MeltTest, public testing::WithParamInterface<CancelCase> {
protected:
    void SetUp() override {
        MeltTest::SetUp();
        MeshData grid = meshes::Grid(kGridSide, kGridSide);
        // Lift the grid into a surface so that every vertex moves.
        for (std::size_t v = 0; v < grid.positions.size(); ++v) {
            grid.positions[v].z = static_cast<float>((v * 7919) % 101) / 64.0f;
        }
        mesh_ = grid;
    }

    // The output of the given passes, run on one thread without a cancel.
    std::vector<Vec3f> Uncancelled(int passes) {
        host().Reset();
        RecordingMeltCore reference;
        Configure(reference);
        reference.passes = passes;
        const tsxHandle copy = AddSelected(mesh_);
        reference.RegisterAddedObject(copy);
        reference.Melt();
        return Read(reference.LastResult()).positions;
    }

    void Configure(RecordingMeltCore& melt) const {
        melt.subDivide = false;
        melt.tension = 37;
        melt.keepBorders = GetParam().keepBorders;
        melt.pumpRate = GetParam().rate;
    }

    MeshData mesh_;
};

TEST_P(PassCancelTest, LeavesTheOneThreadStateOfTheVertexWhereItStopped) {
    const CancelCase& c = GetParam();
    const std::vector<Vec3f> before = Uncancelled(1);  // pass 2's input
    const std::vector<Vec3f> after = Uncancelled(2);   // pass 2's output

    host().Reset();
    std::unique_ptr<WorkerPool> pool;
    if (c.threads > 0) {
        pool = std::make_unique<WorkerPool>(c.threads);
        core.SetWorkers(pool.get());
    }
    Configure(core);
    core.passes = 3;
    core.cancelPass = 2;
    core.cancelAtVertex = c.cancelAtVertex;
    core.cancelAtPassPump = c.cancelAtPassPump;
    AddExtensionCopy(mesh_);
    core.Melt();

    EXPECT_EQ(core.phases, (std::vector<std::string>{"Pass 1 of 3", "end Pass 1 of 3", "Pass 2 of 3", "end Pass 2 of 3",
                                                     "end of run"}));
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{core.LastResult()});
    const std::vector<Vec3f> result = Read(core.LastResult()).positions;
    ASSERT_EQ(result.size(), static_cast<std::size_t>(kVertices));

    int32_t stop = 0;
    while (stop < kVertices && SameBits(result[stop], after[stop])) ++stop;
    for (int32_t v = stop; v < kVertices; ++v) {
        ASSERT_TRUE(SameBits(result[v], before[v])) << "vertex " << v << " after the stop at " << stop;
    }
    if (c.cancelAtPassPump == 0) {
        // The vertex under way when the cancel came, and nothing before it, stays.
        EXPECT_EQ(stop, c.cancelAtVertex);
    } else {
        EXPECT_LT(stop, kVertices) << "the cancel stopped the pass";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PassCancelTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
