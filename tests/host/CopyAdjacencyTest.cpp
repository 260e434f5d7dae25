// A face adjacency that the host carries over from a polyhedron to its copy
// instead of computing it again: every copy still reports the adjacency of its
// own faces, and shows the values a deep copy would have until it is computed.
#include <functional>
#include <string>

#include "host/exports/HostControl.h"
#include "host/scene/HostAllocator.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// The adjacency a polyhedron of these faces gets, computed from scratch.
FaceList FreshAdjacency(const FaceList& faces) {
    const tsxHandle fresh = HandOverPolyhedron(CubeVertices(), faces, false);
    tsxPolyhComputeFaceAdjacency(fresh);
    FaceList adjacency = StoredAdjacency(fresh);
    tsxSobjDelete(fresh);
    return adjacency;
}

FaceList SameShapeFilledWith(const FaceList& faces, int value) {
    FaceList filled = faces;
    for (auto& face : filled) {
        for (int& entry : face) entry = value;
    }
    return filled;
}

// An open strip of three quads, so that the adjacency holds borders as well.
FaceList Strip() { return {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}}; }
// The same strip with the middle quad turned the other way round.
FaceList TurnedStrip() { return {{0, 1, 3, 2}, {2, 4, 5, 3}, {4, 5, 7, 6}}; }

void SetCornerVertex(tsxHandle polyh, int face, int corner, int vertex) {
    tsxPolyhGetFaceptrArray(polyh)[face]->corners[corner].vertexIndex = vertex;
}

// Turns the strip's middle quad round through the face records.
void TurnMiddleQuad(tsxHandle polyh) {
    SetCornerVertex(polyh, 1, 1, 4);
    SetCornerVertex(polyh, 1, 2, 5);
    SetCornerVertex(polyh, 1, 3, 3);
}

// Gives the polyhedron the turned strip's faces, in new records.
void SetTurnedFaces(tsxHandle polyh) {
    const FaceList turned = TurnedStrip();
    const int count = static_cast<int>(turned.size());
    auto** array = static_cast<FaceRecord**>(tsxCalloc(count, sizeof(FaceRecord*)));
    for (int f = 0; f < count; ++f) {
        const std::vector<int>& corners = turned[static_cast<size_t>(f)];
        array[f] = tsxFaceAlloc();
        array[f]->cornerCount = static_cast<int16_t>(corners.size());
        array[f]->corners = static_cast<CornerRecord*>(tsxCalloc(array[f]->cornerCount, sizeof(CornerRecord)));
        for (size_t c = 0; c < corners.size(); ++c) array[f]->corners[c].vertexIndex = corners[c];
    }
    tsxPolyhSetFaces(polyh, count, array);
}

struct CarryCase {
    std::string name;
    // Between the copy and the source's adjacency: what is done to the source.
    std::function<void(tsxHandle source)> toSource;
    // Between the source's adjacency and the copy's own: what is done to the copy.
    std::function<void(tsxHandle copy)> toCopy;
    // The faces the copy holds when its adjacency is computed.
    FaceList copyFaces;
};

void PrintTo(const CarryCase& test, std::ostream* out) { *out << test.name; }

std::vector<CarryCase> CarryCases() {
    auto none = [](tsxHandle) {};
    return {
        {"NothingChanges", none, none, Strip()},
        {"SourceWrittenThroughItsRecords", TurnMiddleQuad, none, Strip()},
        {"SourceGivenNewFaces", SetTurnedFaces, none, Strip()},
        {"SourceCleared", [](tsxHandle source) { tsxPolyhClear(source); }, none, Strip()},
        {"SourceDeleted", [](tsxHandle source) { tsxSobjDelete(source); }, none, Strip()},
        {"CopyWrittenThroughItsRecords", none, TurnMiddleQuad, TurnedStrip()},
        {"CopyGivenNewFaces", none, SetTurnedFaces, TurnedStrip()},
        {"CopyMarkedChangedOnly", none, [](tsxHandle copy) { tsxPolyhMarkTopologyChange(copy); }, Strip()},
    };
}

class CarriedAdjacency : public HostTest, public ::testing::WithParamInterface<CarryCase> {};

// The calls of a smoothing pass: copy, the source's adjacency, then the next
// pass's copy and the first copy's adjacency.
TEST_P(CarriedAdjacency, CopyReportsTheAdjacencyOfItsOwnFaces) {
    const CarryCase& test = GetParam();
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), Strip(), false);
    tsxHandle copy = 0;
    ASSERT_EQ(tsxGNodeCopy(source, &copy), 1);
    test.toSource(source);
    tsxPolyhComputeFaceAdjacency(source);
    test.toCopy(copy);
    tsxHandle nextCopy = 0;
    ASSERT_EQ(tsxGNodeCopy(copy, &nextCopy), 1);
    tsxPolyhComputeFaceAdjacency(copy);

    EXPECT_EQ(StoredAdjacency(copy), FreshAdjacency(test.copyFaces));
    EXPECT_EQ(StoredFaces(copy), test.copyFaces);
    // Copied before its source's adjacency was computed, as a deep copy would be.
    EXPECT_EQ(StoredAdjacency(nextCopy), SameShapeFilledWith(test.copyFaces, 0));
    tsxPolyhComputeFaceAdjacency(nextCopy);
    EXPECT_EQ(StoredAdjacency(nextCopy), FreshAdjacency(test.copyFaces));
}

INSTANTIATE_TEST_SUITE_P(Cases, CarriedAdjacency, ::testing::ValuesIn(CarryCases()),
                         [](const auto& info) { return info.param.name; });

using CopyAdjacencyTest = HostTest;

TEST_F(CopyAdjacencyTest, CopyShowsItsValuesOfCopyTimeUntilItsAdjacencyIsComputed) {
    // Values that are neither zeros nor the adjacency stay the copy's own.
    for (const int before : {0, 77}) {
        SCOPED_TRACE(before);
        const tsxHandle source = HandOverPolyhedron(CubeVertices(), Strip(), false);
        FaceRecord** faces = tsxPolyhGetFaceptrArray(source);
        for (int f = 0; f < 3; ++f) {
            for (int c = 0; c < 4; ++c) faces[f]->corners[c].adjacentFace = before;
        }
        tsxHandle copy = 0;
        tsxGNodeCopy(source, &copy);
        tsxPolyhComputeFaceAdjacency(source);
        EXPECT_EQ(StoredAdjacency(copy), SameShapeFilledWith(Strip(), before));
        EXPECT_EQ(StoredAdjacency(source), FreshAdjacency(Strip()));
        tsxPolyhComputeFaceAdjacency(copy);
        EXPECT_EQ(StoredAdjacency(copy), FreshAdjacency(Strip()));
    }
}

TEST_F(CopyAdjacencyTest, ComputedTwiceAfterAWriteFollowsTheWrite) {
    // The records were handed out between the two computations.
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), Strip(), false);
    tsxHandle copy = 0;
    tsxGNodeCopy(source, &copy);
    tsxPolyhComputeFaceAdjacency(source);
    tsxPolyhComputeFaceAdjacency(copy);
    EXPECT_EQ(StoredAdjacency(copy), FreshAdjacency(Strip()));
    TurnMiddleQuad(copy);
    tsxPolyhComputeFaceAdjacency(copy);
    EXPECT_EQ(StoredAdjacency(copy), FreshAdjacency(TurnedStrip()));
}

TEST_F(CopyAdjacencyTest, OnlyTheLatestCopyIsCarriedTo) {
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), Strip(), false);
    tsxHandle first = 0;
    tsxHandle second = 0;
    tsxGNodeCopy(source, &first);
    tsxGNodeCopy(source, &second);
    tsxPolyhComputeFaceAdjacency(source);
    EXPECT_EQ(StoredAdjacency(first), SameShapeFilledWith(Strip(), 0));
    EXPECT_EQ(StoredAdjacency(second), SameShapeFilledWith(Strip(), 0));
    for (const tsxHandle copy : {first, second}) {
        tsxPolyhComputeFaceAdjacency(copy);
        EXPECT_EQ(StoredAdjacency(copy), FreshAdjacency(Strip()));
    }
}

TEST_F(CopyAdjacencyTest, ACopyThatRunsOutOfMemoryLeavesItsCarriedInputAsItWas) {
    // The second pass's copy, of an input whose adjacency was carried over.
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), Strip(), false);
    tsxHandle input = 0;
    tsxGNodeCopy(source, &input);
    tsxPolyhComputeFaceAdjacency(source);
    tsxSobjDelete(source);
    int nth = 1;
    for (;; ++nth) {
        SCOPED_TRACE("allocation " + std::to_string(nth));
        const size_t blocks = vornhost::LiveBlockCount();
        tsxHandle copy = 0;
        vornhostFailAllocation(nth, false);
        const int made = tsxGNodeCopy(input, &copy);
        const bool injected = vornhostInjectedFailures() > 0;
        vornhostFailAllocation(0, false);
        if (!injected) {
            ASSERT_EQ(made, 1);
            tsxPolyhComputeFaceAdjacency(input);
            EXPECT_EQ(StoredAdjacency(copy), SameShapeFilledWith(Strip(), 0));
            break;
        }
        EXPECT_EQ(made, 0);
        EXPECT_EQ(vornhost::LiveBlockCount(), blocks);
    }
    EXPECT_GT(nth, 3) << "the copy's faces and corner arrays are allocated one by one";
    EXPECT_EQ(StoredAdjacency(input), FreshAdjacency(Strip()));
}

}  // namespace
}  // namespace hosttest
