// The melt run: what each switch setting does, the phases it shows, when it
// reads its settings, the smoothing figures, passes, cancel, and what a pass
// may delete.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "host/scene/ObjectKinds.h"
#include "tests/mesh/HostCallRecorder.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

class MeltRunTest : public MeltTest {
protected:
    // Every coordinate of every cube corner has the magnitude expected and
    // the sign of the corner it came from.
    void ExpectCubeCorners(tsxHandle object, float expected, bool exact, int from = 0, int to = 8) {
        // The cube's corners lie at +-1 on each axis and smoothing keeps that symmetry, so one
        // magnitude describes them all. The range from..to lets a cancelled pass be checked in two
        // parts, smoothed and not yet smoothed.
        const MeshData cube = meshes::Cube();
        const MeshData smoothed = Read(object);
        ASSERT_EQ(smoothed.positions.size(), 8u);
        for (int i = from; i < to; ++i) {
            SCOPED_TRACE("vertex " + std::to_string(i));
            const float got[3] = {smoothed.positions[i].x, smoothed.positions[i].y, smoothed.positions[i].z};
            const float sign[3] = {cube.positions[i].x, cube.positions[i].y, cube.positions[i].z};
            for (int k = 0; k < 3; ++k) {
                // Exact cases need equal floats; the others start from values already rounded by
                // an earlier pass, so a few float steps of difference are allowed.
                if (exact) {
                    EXPECT_EQ(got[k], std::copysign(expected, sign[k]));
                } else {
                    EXPECT_FLOAT_EQ(got[k], std::copysign(expected, sign[k]));
                }
            }
        }
    }
    bool EndedTheRun() const { return !core.phases.empty() && core.phases.back() == "end of run"; }
};

// A triangle divides into 7 vertices; the pass visits them with rings of 2
// (corners), 3 (midpoints, on the border) and 3 (the centroid), and handles
// input once per ring entry, as the subdivision does once per face.
TEST_F(MeltRunTest, DivideThenSmoothShowTheirPhasesAndMeter) {
    const tsxHandle source = AddSelected(meshes::Triangles(1));
    core.Melt();

    EXPECT_EQ(core.phases,
              (std::vector<std::string>{"Dividing", "end Dividing", "Pass 1 of 1", "end Pass 1 of 1", "end of run"}));
    // In the pass, vertex i of n shows i * 100 / (n - 1) rounded down: with n = 7, vertex 1 gives
    // 100 / 6 = 16 and vertex 6 gives 100.
    EXPECT_EQ(core.meter, (std::vector<int>{100, 0, 16, 33, 50, 66, 83, 100})) << "one face, then seven vertices";
    // One pump for the face, then the ring sizes in the order the division made the vertices:
    // corner, midpoint, centroid, midpoint, corner, midpoint, corner. Together that is 19.
    EXPECT_EQ(core.pumps, 1 + 2 + 3 + 3 + 3 + 2 + 3 + 2);

    // The corner at the origin moves to the mean of its two edge midpoints.
    const tsxHandle result = core.LastResult();
    EXPECT_EQ(Scene(), (std::vector<tsxHandle>{source, result})) << "the divided copy went as pass 1's input";
    const Vec3f corner = Read(result).positions[0];
    EXPECT_EQ(corner.x, 0.25f);
    EXPECT_EQ(corner.y, 0.25f);
    EXPECT_EQ(core.LargestRing(), 3);
    EXPECT_EQ(host().drawCount(), 1);
}

struct SwitchCase {
    const char* name;
    bool subDivide;
    bool smooth;
    int resultFaces;  // 0: the run adds nothing
    bool moved;       // the result's points are smoothed
};

// Each of the cube's 6 quads divides into one quad per corner, so 6 * 4 = 24 faces; smoothing
// moves points but leaves the face count alone.
const SwitchCase kSwitchCases[] = {
    {"DivideAndSmooth", true, true, 24, true},
    {"DivideOnly", true, false, 24, false},
    {"SmoothOnly", false, true, 6, true},
    {"Neither", false, false, 0, false},
};

class MeltSwitchTest : public MeltRunTest, public testing::WithParamInterface<SwitchCase> {};

// The user's own object is never deleted, whatever runs on it.
TEST_P(MeltSwitchTest, LeavesTheUsersObjectAndAddsTheResult) {
    const MeshData cube = meshes::Cube();
    const tsxHandle source = AddSelected(cube);
    core.subDivide = GetParam().subDivide;
    core.smooth = GetParam().smooth;
    core.Melt();

    EXPECT_EQ(Read(source).positions[7].x, 1.0f);
    EXPECT_TRUE(EndedTheRun());
    EXPECT_EQ(core.FCancelRequested | core.FDivideCancelled, 0);
    EXPECT_EQ(host().drawCount(), 1);
    // With both switches off the run still ends properly and redraws once, but shows no phase and
    // makes no object, so there is no result to read below.
    if (GetParam().resultFaces == 0) {
        EXPECT_EQ(core.phases, std::vector<std::string>{"end of run"});
        EXPECT_EQ(Scene(), std::vector<tsxHandle>{source});
        EXPECT_EQ(core.LastResult(), 0u);
        return;
    }
    const tsxHandle result = core.LastResult();
    EXPECT_EQ(Scene(), (std::vector<tsxHandle>{source, result}));
    EXPECT_EQ(host().selection(), result);
    const MeshData made = Read(result);
    EXPECT_EQ(static_cast<int>(made.faces.size()), GetParam().resultFaces);
    // Corner 0 starts at x = -1 and keeps its index through the division, so a magnitude below 1
    // means that smoothing moved it.
    EXPECT_EQ(std::fabs(made.positions[0].x) < 1.0f, GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Switches, MeltSwitchTest, testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CubeCase {
    int tension;
    int passes;
    float magnitude;
    bool exact;
};

TEST_F(MeltRunTest, CubeCornersMoveByTheWeightedMeanOfTheirNeighbours) {
    // The three neighbours of corner (1, 1, 1) add up to (1, 1, 1), so a pass gives (w + 1) / (w +
    // 3), where w is a tenth of the tension. Tension 0 gives 1/3, tension 100 gives w = 10 and
    // 11/13, and two passes at tension 0 give 1/3 of 1/3.
    const CubeCase cases[] = {
        {0, 1, 1.0f / 3, true},
        {100, 1, 11.0f / 13, true},
        {0, 2, 1.0f / 9, false},  // the second pass starts from floats
    };
    for (const CubeCase& c : cases) {
        SCOPED_TRACE("tension " + std::to_string(c.tension) + ", passes " + std::to_string(c.passes));
        host().Reset();
        AddSelected(meshes::Cube());
        core.subDivide = false;
        core.tension = c.tension;
        core.passes = c.passes;
        core.Melt();
        ExpectCubeCorners(core.LastResult(), c.magnitude, c.exact);
    }
}

// Pass 2 has w = 5 and starts from corners at +-1/3: (5 + 1) / 8 of 1/3.
TEST_F(MeltRunTest, TensionIsReadAtTheStartOfEveryPass) {
    AddSelected(meshes::Cube());
    core.subDivide = false;
    core.passes = 2;
    // The first pump comes after pass 1 has formed its weight, so the new tension counts only from
    // pass 2: 6/8 of 1/3 is 0.25.
    core.onPump = [this](int pump) {
        if (pump == 1) core.tension = 50;
    };
    core.Melt();
    ExpectCubeCorners(core.LastResult(), 0.25f, false);
}

// The user moves a slider or a switch while the run handles input at its
// first pump: in the subdivision, or in pass 1 when it runs alone.
struct SettingChangeCase {
    const char* name;
    bool subDivide;
    int passes;
    std::function<void(RecordingMeltCore&)> change;
    std::vector<std::string> phases;
};

// The smooth switch and the number of passes are read once, after the subdivision if there is one
// and before pass 1. A change made while dividing therefore counts, while one made during a pass
// neither adds passes nor stops those already planned.
const SettingChangeCase kSettingChangeCases[] = {
    {"SmoothTurnedOffDuringTheSubdivision",
     true,
     1,
     [](RecordingMeltCore& c) { c.smooth = false; },
     {"Dividing", "end Dividing", "end of run"}},
    {"PassesRaisedDuringTheSubdivision",
     true,
     1,
     [](RecordingMeltCore& c) { c.passes = 2; },
     {"Dividing", "end Dividing", "Pass 1 of 2", "end Pass 1 of 2", "Pass 2 of 2", "end Pass 2 of 2", "end of run"}},
    {"PassesRaisedDuringAPass",
     false,
     1,
     [](RecordingMeltCore& c) { c.passes = 3; },
     {"Pass 1 of 1", "end Pass 1 of 1", "end of run"}},
    {"SmoothTurnedOffDuringAPass",
     false,
     2,
     [](RecordingMeltCore& c) { c.smooth = false; },
     {"Pass 1 of 2", "end Pass 1 of 2", "Pass 2 of 2", "end Pass 2 of 2", "end of run"}},
};

class MeltSettingChangeTest : public MeltRunTest, public testing::WithParamInterface<SettingChangeCase> {};

TEST_P(MeltSettingChangeTest, TakesEffectOnlyWhereTheRunReadsTheSetting) {
    AddSelected(meshes::Cube());
    core.subDivide = GetParam().subDivide;
    core.passes = GetParam().passes;
    // Only the first pump makes the change, so it falls inside the first phase of the run.
    core.onPump = [this](int pump) {
        if (pump == 1) GetParam().change(core);
    };
    core.Melt();
    EXPECT_EQ(core.phases, GetParam().phases);
}

INSTANTIATE_TEST_SUITE_P(Settings, MeltSettingChangeTest, testing::ValuesIn(kSettingChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeltRunTest, EachPassReplacesItsInput) {
    const tsxHandle source = AddSelected(meshes::Cube());
    core.passes = 3;
    RecordCalls();
    core.Melt();

    EXPECT_EQ(core.phases,
              (std::vector<std::string>{"Dividing", "end Dividing", "Pass 1 of 3", "end Pass 1 of 3", "Pass 2 of 3",
                                        "end Pass 2 of 3", "Pass 3 of 3", "end Pass 3 of 3", "end of run"}));
    // Each pass copies its input once and the division makes its result without this call, so
    // three passes give three copies.
    EXPECT_EQ(CallsNamed(hostCalls, {"tsxGNodeCopy"}).size(), 3u);
    EXPECT_EQ(CallsNamed(hostCalls, {"tsxSobjDelete"}).size(), 3u) << "the divided copy and passes 1 and 2";
    EXPECT_EQ(Scene(), (std::vector<tsxHandle>{source, core.LastResult()}));
    EXPECT_EQ(host().selection(), core.LastResult());
}

TEST_F(MeltRunTest, PassMakesItsHostCallsInOrder) {
    // The input is registered as the extension's own object, which is why the deletion near the
    // end of the list is expected; a user's object would stay.
    const tsxHandle copy = AddExtensionCopy(meshes::Cube());
    core.subDivide = false;
    RecordCalls();
    core.Melt();
    const std::string C = std::to_string(copy);
    const std::string T = std::to_string(core.LastResult());
    // The whole list is compared, so an extra, missing or moved call fails. Adjacency is computed
    // on the input before its faces are read, and the output joins the scene before the input is
    // deleted, so the scene is not left without the object in between.
    EXPECT_EQ(hostCalls,
              (std::vector<std::string>{
                  "tsxGetCurrentSelection()", "tsxSobjGetType(" + C + ")", "tsxGNodeCopy(" + C + ", &)",
                  "tsxPolyhComputeFaceAdjacency(" + C + ")", "tsxPolyhGetVxArray(" + C + ")",
                  "tsxPolyhGetVxArray(" + T + ")", "tsxPolyhGetNbrVxs(" + C + ")", "tsxPolyhGetNbrFaces(" + C + ")",
                  "tsxPolyhGetFaceptrArray(" + C + ")", "tsxPolyhMarkTopologyChange(" + T + ")",
                  "tsxSceneAddObject(" + T + ", 1)", "tsxSobjDelete(" + C + ")", "tsxSceneDraw()"}));
}

// Pass 1 takes 24 pumps (8 corners, 3 neighbours each); pump 34 is the first
// of vertex 3 in pass 2.
TEST_F(MeltRunTest, CancelInPassTwoOfThreeKeepsThePartlySmoothedCopy) {
    AddExtensionCopy(meshes::Cube());
    core.subDivide = false;
    core.passes = 3;
    // Pass 2 starts at pump 25 and uses three pumps per vertex: 25 to 27 for vertex 0, 28 to 30
    // for vertex 1, 31 to 33 for vertex 2. At 34 vertex 3 is under way and not yet written.
    core.cancelAtPump = 34;
    core.Melt();

    const tsxHandle result = core.LastResult();
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{result}) << "the copy and pass 1's output are gone";
    EXPECT_EQ(host().selection(), result);
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Pass 1 of 3", "end Pass 1 of 3", "Pass 2 of 3", "end Pass 2 of 3",
                                                     "end of run"}));
    // 3 * 100 / 7 rounded down.
    EXPECT_EQ(core.meter.back(), 42) << "vertex 3 of 8 was under way";
    // Vertices 0 to 2 went through both passes and stand at 1/9. The rest still hold what the copy
    // took over from pass 1, which is 1/3 exactly.
    ExpectCubeCorners(result, 1.0f / 9, false, 0, 3);
    ExpectCubeCorners(result, 1.0f / 3, true, 3, 8);
    EXPECT_EQ(core.FCancelRequested, 0);
}

TEST_F(MeltRunTest, CancelledDivisionRunsNoPassAndLeavesNoTrace) {
    const tsxHandle source = AddSelected(meshes::Cube());
    // The division pumps once per face, so the cancel arrives at the second of the cube's six
    // faces.
    core.cancelAtPump = 2;
    core.Melt();
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Dividing", "end Dividing", "end of run"}));
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{source});
    EXPECT_EQ(core.FCancelRequested | core.FDivideCancelled, 0);

    // The next run, smoothing only, is not stopped by the earlier cancel.
    core.phases.clear();
    core.subDivide = false;
    core.Melt();
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Pass 1 of 1", "end Pass 1 of 1", "end of run"}));
    // The user's cube and the smoothed result: this time the run was allowed to finish.
    EXPECT_EQ(Scene().size(), 2u);
}

// Between the two presses the user selected their own object again: pass 1
// smooths a copy of it and deletes nothing, pass 2 replaces pass 1's output.
TEST_F(MeltRunTest, UsersObjectSelectedAgainBeforeTheSecondPressStays) {
    const tsxHandle own = AddSelected(meshes::Cube());
    const tsxHandle copy = AddExtensionCopy(meshes::Cube());
    // Both objects are in the scene, but a pass works on the selection, so the registered copy is
    // neither smoothed nor deleted. Being the extension's own object is not enough; only the input
    // of a pass is replaced.
    host().Select(own);
    core.subDivide = false;
    core.passes = 2;
    RecordCalls();
    core.Melt();

    EXPECT_EQ(Scene(), (std::vector<tsxHandle>{own, copy, core.LastResult()}));
    EXPECT_EQ(host().selection(), core.LastResult());
    EXPECT_EQ(Read(own).positions[0].x, -1.0f);
    // The single deletion is that of pass 1's output, which pass 2 took as its input.
    EXPECT_EQ(CallsNamed(hostCalls, {"tsxSobjDelete"}).size(), 1u);
    ExpectCubeCorners(core.LastResult(), 1.0f / 9, false);
}

TEST_F(MeltRunTest, PassStartingOnSomethingElseEndsTheRun) {
    struct Case {
        const char* name;
        std::function<tsxHandle(vornhost::Host&)> select;
    };
    const Case cases[] = {
        {"camera",
         [](vornhost::Host& h) {
             const tsxHandle camera = h.CreateObject(vornhost::kTypeCamera);
             h.AddToScene(camera, true);
             return camera;
         }},
        {"nothing",
         [](vornhost::Host& h) {
             h.Select(0);
             return tsxHandle{0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host().Reset();
        // The core is shared by the cases, so its records are emptied along with the host.
        core.phases.clear();
        core.messages.clear();
        const tsxHandle copy = AddExtensionCopy(meshes::Cube());
        // Selecting comes after the copy is added, since adding it selects it.
        c.select(host());
        const std::vector<tsxHandle> before = Scene();
        core.subDivide = false;
        core.passes = 2;
        core.Melt();

        // One message for two planned passes: the first refusal ends the run instead of being
        // repeated by pass 2.
        EXPECT_EQ(core.messages, std::vector<std::string>{"Select Single-Mesh Object to Melt"});
        EXPECT_EQ(Scene(), before);
        EXPECT_TRUE(core.IsAddedObject(copy));
        EXPECT_EQ(core.phases, (std::vector<std::string>{"Pass 1 of 2", "end Pass 1 of 2", "end of run"}));
    }
}

TEST_F(MeltRunTest, PolyhedronTypeWithHigherBitsIsSmoothed) {
    AddSelected(meshes::Cube(), vornhost::kTypePolyhedronVariant);
    core.subDivide = false;
    core.Melt();
    // A refused type would leave the selection message here and no result to measure.
    EXPECT_TRUE(core.messages.empty());
    ExpectCubeCorners(core.LastResult(), 1.0f / 3, true);
}

// Vertex 0 follows itself in the face (0 0 1) and has 1 as its only other
// neighbour; vertex 2 lies in no face.
TEST_F(MeltRunTest, SelfEntriesCountForNothingAndAVertexWithoutNeighboursStays) {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {4, 4, 4}, {0.1f, 0.2f, 0.3f}};
    mesh.faces.push_back({{{0, 0}, {0, 0}, {1, 0}}});
    AddSelected(mesh);
    core.subDivide = false;
    core.Melt();
    const MeshData smoothed = Read(core.LastResult());
    // Only vertex 1 counts, so the mean is 4. Counting a self entry as well would pull it down,
    // for example to (0 + 4) / 2 = 2.
    EXPECT_EQ(smoothed.positions[0].x, 4.0f);
    // Vertex 0 has already moved to 4 by the time vertex 1 is visited, yet vertex 1 gets 0:
    // neighbours are read from the pass's input, not from its output.
    EXPECT_EQ(smoothed.positions[1].x, 0.0f);
    EXPECT_EQ(smoothed.positions[2].y, 0.2f) << "denominator 0 keeps the position";
}

TEST_F(MeltRunTest, PassOverNoVerticesStillReplacesItsInput) {
    AddExtensionCopy(MeshData{});
    core.subDivide = false;
    core.Melt();
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{core.LastResult()});
    // With no vertex to visit the meter is not touched, but the pass still makes its copy and
    // deletes the input.
    EXPECT_TRUE(core.meter.empty());
}

TEST_F(MeltRunTest, MeterOfASingleVertexShowsTheLast) {
    AddSelected(meshes::Polygon({{1, 2, 3}}));
    core.subDivide = false;
    core.Melt();
    // The usual division by the number of vertices less one would divide by zero here, so a lone
    // vertex has to show 100 directly.
    EXPECT_EQ(core.meter, std::vector<int>{100});
}

}  // namespace
