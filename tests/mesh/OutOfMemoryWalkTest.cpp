// A host out of memory, SQLite's way: a small melt (the subdivision and two
// passes) is run once for every allocation the host makes in it, failing
// that allocation (once, or from it on), and once for every call of each
// host function that makes an object or a block, failing that call. Each
// run must end either complete or with an out-of-memory error after its
// closing steps; the scene then holds the user's object and at most the
// output of the last phase that completed, and once the run's objects are
// deleted the host holds exactly the blocks it held before.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/exports/HostControl.h"
#include "host/scene/HostAllocator.h"
#include "host/scene/MeshDigest.h"
#include "mesh/MeshErrors.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

constexpr int kPasses = 2;

// How one armed failure is set up before the run.
struct Failure {
    const char* function;  // null: the host's allocations
    int nth;
    bool fromThenOn;
};

struct Outcome {
    bool injected = false;
    std::optional<std::string> error;  // the out-of-memory message
};

class OutOfMemoryWalkTest : public MeltTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MeltTest::SetUp();
        mesh_ = Mesh();
        // The digest of every phase's output, in order, from a run that fails nothing.
        for (int passes = 0; passes <= kPasses; ++passes) {
            host().Reset();
            AddSelected(mesh_);
            RecordingMeltCore reference;
            reference.passes = passes;
            reference.smooth = passes > 0;
            reference.Melt();
            phaseOutputs_.push_back(vornhost::MeshDigest(Read(reference.LastResult())));
        }
    }
    void TearDown() override {
        vornhostReset();
        MeltTest::TearDown();
    }

    // The subdivision's quads: one per source corner.
    int Quads() const {
        int quads = 0;
        for (const auto& face : mesh_.faces) quads += static_cast<int>(face.corners.size());
        return quads;
    }
    MeshData Mesh() const { return std::string(GetParam()) == "Cube" ? meshes::Cube() : meshes::Triangles(1); }

    Outcome RunWith(const Failure& failure) {
        SCOPED_TRACE(std::string(failure.function ? failure.function : "allocation") + " " +
                     std::to_string(failure.nth) + (failure.fromThenOn ? " and on" : " once"));
        vornhostReset();
        const tsxHandle source = AddSelected(mesh_);
        const uint64_t sourceDigest = vornhost::MeshDigest(Read(source));
        const size_t baseline = vornhost::LiveBlockCount();

        RecordingMeltCore run;
        run.passes = kPasses;
        if (failure.function == nullptr) {
            vornhostFailAllocation(failure.nth, failure.fromThenOn);
        } else {
            vornhostFailCall(failure.function, failure.nth, failure.fromThenOn);
        }
        Outcome outcome;
        try {
            run.Melt();
        } catch (const EOutOfMemory& error) {
            outcome.error = error.Message();
        }
        outcome.injected = vornhostInjectedFailures() > 0;
        vornhostFailAllocation(0, false);
        vornhostFailCall(nullptr, 0, false);

        // Complete when nothing failed; an error exactly when something did.
        EXPECT_EQ(outcome.error.has_value(), outcome.injected);
        if (outcome.error) {
            EXPECT_EQ(outcome.error->rfind("Out of memory while building ", 0), 0u) << *outcome.error;
        }
        EXPECT_EQ(run.phases.back(), "end of run");
        EXPECT_EQ(run.FCancelRequested | run.FDivideCancelled, 0);

        const std::vector<tsxHandle> scene = Scene();
        EXPECT_EQ(Read(source).positions.size(), mesh_.positions.size());
        EXPECT_EQ(vornhost::MeshDigest(Read(source)), sourceDigest) << "the user's object changed";
        EXPECT_GE(scene.size(), 1u);
        EXPECT_LE(scene.size(), 2u);
        if (!scene.empty()) {
            EXPECT_EQ(scene[0], source);
        }
        if (scene.size() == 2) {
            // Whatever completed: the output of a whole phase, selected.
            EXPECT_EQ(host().selection(), scene[1]);
            const uint64_t digest = vornhost::MeshDigest(Read(scene[1]));
            const size_t last = outcome.error ? phaseOutputs_.size() - 1 : phaseOutputs_.size();
            bool known = false;
            for (size_t p = 0; p < last; ++p) known = known || digest == phaseOutputs_[p];
            EXPECT_TRUE(known) << "the scene holds a part of a phase's output";
            if (!outcome.error) {
                EXPECT_EQ(digest, phaseOutputs_.back());
            }
        } else {
            EXPECT_TRUE(outcome.error.has_value()) << "a complete run added nothing";
            EXPECT_EQ(host().selection(), source);
        }

        for (size_t i = 1; i < scene.size(); ++i) host().Delete(scene[i]);
        EXPECT_EQ(vornhost::LiveBlockCount(), baseline) << "the run leaked host blocks";
        return outcome;
    }

    // Walks nth from 1 until a run fails nothing; returns the number of failures injected.
    int Walk(const char* function, bool fromThenOn) {
        int nth = 1;
        for (; RunWith({function, nth, fromThenOn}).injected; ++nth) {
            if (HasFailure()) break;  // one broken point is enough to read
        }
        return nth - 1;
    }

    MeshData mesh_;
    std::vector<uint64_t> phaseOutputs_;
};

TEST_P(OutOfMemoryWalkTest, EveryAllocationOnceAndFromThenOn) {
    const int allocations = Walk(nullptr, false);
    // The subdivision asks for three arrays and a face and corners per quad;
    // each pass's copy takes at least one block.
    EXPECT_GE(allocations, 3 + 2 * Quads() + kPasses);
    EXPECT_EQ(Walk(nullptr, true), allocations);
}

// The calls that give the run a block or an object.
TEST_P(OutOfMemoryWalkTest, EveryCallThatMakesSomething) {
    const struct {
        const char* function;
        int calls;  // made by this run
    } kCalls[] = {
        {"tsxCalloc", 3 + Quads()}, {"tsxFaceAlloc", Quads()}, {"tsxPolyhCreate", 1},
        {"tsxGNodeCopy", kPasses},  {"tsxMaterialCreate", 1},
    };
    for (const auto& call : kCalls) {
        SCOPED_TRACE(call.function);
        EXPECT_GE(Walk(call.function, false), call.calls);
        EXPECT_GE(Walk(call.function, true), call.calls);
    }
}

INSTANTIATE_TEST_SUITE_P(SmallMelts, OutOfMemoryWalkTest, testing::Values("Triangle", "Cube"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
