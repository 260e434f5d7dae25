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
    int32_t cancelAtVertex;  // as Progress last reported it
    int cancelAtPassPump;    // or, when not 0, at this pump of pass 2
    int32_t stop;            // the first vertex left as the input has it; -1: any
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

// The grid is large enough for several blocks of vertices per thread.
constexpr int kGridSide = 160;
constexpr int32_t kVertices = (kGridSide + 1) * (kGridSide + 1);

const CancelCase kCases[] = {
    // The tool window hears of every vertex and pumps at every ring entry.
    {"EveryRingEntry", PumpRate::EveryRingEntry, 0, false, 9001, 0, 9001},
    // One pump per vertex, from vertex 0 on.
    {"EveryVertex", PumpRate::EveryVertex, 0, false, 0, 9002, 9001},
    {"EveryVertexHeldBorders", PumpRate::EveryVertex, 0, true, 0, 9002, 9001},
    {"OneThreadPool", PumpRate::EveryVertex, 1, false, 0, 9002, 9001},
    // Under threads this thread pumps at vertex 0 before the others start,
    // and then at each vertex of its own blocks (of 512, the first taken
    // before the others start): a cancel at its 400th pump finds the others
    // behind it and ahead of it.
    {"FourThreadsAtTheStart", PumpRate::EveryVertex, 4, false, 0, 1, 0},
    {"FourThreads", PumpRate::EveryVertex, 4, false, 0, 400, -1},
    {"FourThreadsHeldBorders", PumpRate::EveryVertex, 4, true, 0, 400, -1},
    {"SevenThreads", PumpRate::EveryVertex, 7, false, 0, 400, -1},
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
    if (c.stop >= 0) {
        // The vertex under way when the cancel came, and those after it, stay.
        EXPECT_EQ(stop, c.stop);
    } else {
        EXPECT_LT(stop, kVertices) << "the cancel stopped the pass";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PassCancelTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Uncancelled, every rate and thread count gives the same bits; the tensions
// include weights that are exactly floats (0, 1, 5, 10) and ones that need
// all 40 bits of the 6-byte real.
class PumpRateTest : public MeltTest {};

TEST_F(PumpRateTest, EveryRateAndThreadCountGivesTheSameBits) {
    MeshData cage = meshes::TorusCage();
    for (int tension : {0, 10, 37, 50, 93, 100}) {
        std::vector<Vec3f> reference;
        for (int threads : {0, 1, 3}) {
            for (PumpRate rate : {PumpRate::EveryRingEntry, PumpRate::EveryVertex}) {
                SCOPED_TRACE("tension " + std::to_string(tension) + ", threads " + std::to_string(threads));
                host().Reset();
                RecordingMeltCore melt;
                std::unique_ptr<WorkerPool> pool;
                if (threads > 0) {
                    pool = std::make_unique<WorkerPool>(threads);
                    melt.SetWorkers(pool.get());
                }
                melt.tension = tension;
                melt.passes = 2;
                melt.pumpRate = rate;
                AddSelected(cage);
                melt.Melt();
                const std::vector<Vec3f> result = Read(melt.LastResult()).positions;
                if (reference.empty()) {
                    reference = result;
                } else {
                    ASSERT_EQ(result.size(), reference.size());
                    EXPECT_EQ(std::memcmp(result.data(), reference.data(), result.size() * sizeof(Vec3f)), 0);
                }
            }
        }
    }
}

}  // namespace
