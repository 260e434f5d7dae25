// The face adjacency of records that others may write: the host sorts again
// exactly when something the adjacency reads or writes changed since it
// last sorted, and every polyhedron, and every copy, reports the values a
// full sort gives its own records.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/FaceAdjacency.h"
#include "host/scene/FaceFingerprint.h"
#include "host/scene/FaceRecordsCopy.h"
#include "host/scene/HostAllocator.h"
#include "host/scene/Polyhedron.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

using vornhost::Polyhedron;

// Each face's adjacentFace values; none for a null face.
FaceList AdjacencyOf(const FaceRecord* const* faces, int count) {
    FaceList values(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        if (faces[f] == nullptr) continue;
        for (int c = 0; c < faces[f]->cornerCount; ++c)
            values[static_cast<size_t>(f)].push_back(faces[f]->corners[c].adjacentFace);
    }
    return values;
}

// What a full sort gives these records, computed on a copy of them.
FaceList SortedAfresh(const Polyhedron& polyhedron) {
    std::vector<FaceRecord*> copy(static_cast<size_t>(polyhedron.faceCount()), nullptr);
    vornhost::CopyFaceRecords(polyhedron.faceRecords(), polyhedron.faceCount(), copy.data());
    vornhost::ComputeFaceAdjacency(copy.data(), polyhedron.faceCount());
    FaceList values = AdjacencyOf(copy.data(), polyhedron.faceCount());
    for (FaceRecord* face : copy) vornhost::ReleaseFace(face);
    return values;
}

FaceList StoredValues(const Polyhedron& polyhedron) {
    return AdjacencyOf(polyhedron.faceRecords(), polyhedron.faceCount());
}

struct RecordChange {
    std::string name;
    std::function<void(FaceRecord** faces)> write;  // through the handed-out pointers
    bool sorts;                                     // whether the next computation must sort
};

void PrintTo(const RecordChange& change, std::ostream* out) { *out << change.name; }

std::vector<RecordChange> RecordChanges() {
    return {
        {"Nothing", [](FaceRecord**) {}, false},
        {"VertexIndex", [](FaceRecord** faces) { faces[2]->corners[1].vertexIndex = 6; }, true},
        {"AdjacentFace", [](FaceRecord** faces) { faces[3]->corners[0].adjacentFace = 3; }, true},
        {"AdjacentFaceToZero", [](FaceRecord** faces) { faces[5]->corners[3].adjacentFace = 0; }, true},
        {"CornerCount", [](FaceRecord** faces) { faces[1]->cornerCount = 3; }, true},
        {"FacePointersSwapped", [](FaceRecord** faces) { std::swap(faces[0], faces[4]); }, true},
        {"FaceSetNull", [](FaceRecord** faces) { faces[2] = nullptr; }, true},
        {"LastFaceSetNull", [](FaceRecord** faces) { faces[5] = nullptr; }, true},
        {"SameValuesWrittenAgain",
         [](FaceRecord** faces) {
             for (int f = 0; f < 6; ++f) {
                 faces[f]->cornerCount = static_cast<int16_t>(faces[f]->cornerCount);
                 for (int c = 0; c < faces[f]->cornerCount; ++c) {
                     CornerRecord& corner = faces[f]->corners[c];
                     corner = CornerRecord{corner.vertexIndex, corner.uvIndex, corner.adjacentFace, corner.spare};
                 }
             }
         },
         false},
        {"ChangedAndChangedBack",
         [](FaceRecord** faces) {
             const int was = faces[4]->corners[2].vertexIndex;
             faces[4]->corners[2].vertexIndex = 1;
             faces[4]->corners[2].vertexIndex = was;
         },
         false},
        // What the adjacency neither reads nor writes.
        {"MaterialUvAndSpare",
         [](FaceRecord** faces) {
             faces[0]->materialIndex = 9;
             faces[1]->corners[0].uvIndex = 1234;
             faces[2]->corners[3].spare = -5;
         },
         false},
    };
}

class AdjacencySkip : public HostTest, public ::testing::WithParamInterface<RecordChange> {
protected:
    // The cube, its records handed out and its adjacency sorted once.
    void SetUp() override {
        HostTest::SetUp();
        handle_ = HandOverPolyhedron(CubeVertices(), CubeFaces(), false);
        faces_ = tsxPolyhGetFaceptrArray(handle_);
        original_.assign(faces_, faces_ + tsxPolyhGetNbrFaces(handle_));
        ASSERT_TRUE(polyhedron().ComputeFaceAdjacency());
    }
    // The swapped and nulled records go back where the polyhedron releases them.
    void TearDown() override {
        std::copy(original_.begin(), original_.end(), faces_);
        HostTest::TearDown();
    }

    Polyhedron& polyhedron() { return *host().FindPolyhedron(handle_); }
    Polyhedron& copyOf() {
        tsxHandle copy = 0;
        EXPECT_EQ(tsxGNodeCopy(handle_, &copy), 1);
        return *host().FindPolyhedron(copy);
    }

    tsxHandle handle_ = 0;
    FaceRecord** faces_ = nullptr;
    std::vector<FaceRecord*> original_;
};

TEST_P(AdjacencySkip, SortsAgainExactlyWhenTheRecordsChanged) {
    GetParam().write(faces_);
    EXPECT_EQ(polyhedron().ComputeFaceAdjacency(), GetParam().sorts);
    EXPECT_EQ(StoredValues(polyhedron()), SortedAfresh(polyhedron()));
    // Computed again with nothing written in between.
    EXPECT_FALSE(polyhedron().ComputeFaceAdjacency());
}

// The calls of a smoothing pass, the change coming before the copy: the copy
// holds what the source holds, and its adjacency is its own.
TEST_P(AdjacencySkip, CopyOfChangedRecordsSortsAsTheyDo) {
    GetParam().write(faces_);
    Polyhedron& copy = copyOf();
    EXPECT_EQ(polyhedron().ComputeFaceAdjacency(), GetParam().sorts);
    EXPECT_EQ(copy.ComputeFaceAdjacency(), GetParam().sorts);
    EXPECT_EQ(StoredValues(polyhedron()), SortedAfresh(polyhedron()));
    EXPECT_EQ(StoredValues(copy), SortedAfresh(copy));
}

// The change coming after the copy, to the source only: the copy still holds
// the adjacency sorted before, and never sorts.
TEST_P(AdjacencySkip, CopyMadeBeforeTheChangeKeepsItsAdjacency) {
    Polyhedron& copy = copyOf();
    GetParam().write(faces_);
    EXPECT_EQ(polyhedron().ComputeFaceAdjacency(), GetParam().sorts);
    EXPECT_FALSE(copy.ComputeFaceAdjacency());
    EXPECT_EQ(StoredValues(polyhedron()), SortedAfresh(polyhedron()));
    EXPECT_EQ(StoredValues(copy), SortedAfresh(copy));
}

INSTANTIATE_TEST_SUITE_P(Changes, AdjacencySkip, ::testing::ValuesIn(RecordChanges()),
                         [](const auto& info) { return info.param.name; });

using AdjacencySkipTest = HostTest;

// Gives the polyhedron new records holding these faces.
void GiveFaces(tsxHandle polyh, const FaceList& faces) {
    const tsxHandle other = HandOverPolyhedron(CubeVertices(), faces, false);
    const int count = tsxPolyhGetNbrFaces(other);
    FaceRecord** records = tsxPolyhGetFaceptrArray(other);
    auto** moved = static_cast<FaceRecord**>(tsxCalloc(count, sizeof(FaceRecord*)));
    std::copy(records, records + count, moved);
    std::fill(records, records + count, nullptr);
    tsxPolyhSetFaces(polyh, count, moved);
    tsxSobjDelete(other);
}

// The host's own writes of face records, between two computations.
TEST_F(AdjacencySkipTest, HostWritesSortWhenTheyChangeWhatTheAdjacencyReads) {
    struct HostWrite {
        std::string name;
        std::function<void(tsxHandle)> write;
        bool sorts;
    };
    const FaceList twoQuads = {{0, 1, 3, 2}, {2, 3, 7, 6}};
    const std::vector<HostWrite> writes = {
        {"NewFacesOfAnotherShape", [&](tsxHandle polyh) { GiveFaces(polyh, twoQuads); }, true},
        {"ClearedThenGivenOtherFaces",
         [&](tsxHandle polyh) {
             tsxPolyhClear(polyh);
             GiveFaces(polyh, twoQuads);
         },
         true},
        {"TheSameFacesSetAgain",
         [](tsxHandle polyh) { tsxPolyhSetFaces(polyh, tsxPolyhGetNbrFaces(polyh), tsxPolyhGetFaceptrArray(polyh)); },
         false},
        {"Painted",
         [](tsxHandle polyh) {
             vornhost::CurrentHost().FindPolyhedron(polyh)->PaintFace(2, vornhost::Material{"red", {255, 0, 0, 0}});
         },
         false},
        {"MaterialsInitialized", [](tsxHandle polyh) { tsxPolyhInitializeMaterials(polyh); }, false},
    };
    for (const HostWrite& write : writes) {
        SCOPED_TRACE(write.name);
        const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), CubeFaces(), false);
        Polyhedron& polyhedron = *host().FindPolyhedron(polyh);
        ASSERT_TRUE(polyhedron.ComputeFaceAdjacency());
        write.write(polyh);
        EXPECT_EQ(polyhedron.ComputeFaceAdjacency(), write.sorts);
        EXPECT_EQ(StoredValues(polyhedron), SortedAfresh(polyhedron));
    }
}

// Face arrays whose words would run together if the hash left out a face's
// boundary, a null entry or which field a value is in.
TEST_F(AdjacencySkipTest, FingerprintTellsApartRecordsThatAdjacencyTellsApart) {
    // A face per entry: -1 for a null entry, else its (vertexIndex, adjacentFace) pairs.
    using Faces = std::vector<std::vector<std::pair<int, int>>>;
    // A face too large to hash in one piece, and the same with its last corner changed.
    std::vector<std::pair<int, int>> large(1000, {1, 2});
    std::vector<std::pair<int, int>> largeChanged = large;
    largeChanged.back().second = 3;
    const std::vector<std::pair<std::string, std::pair<Faces, Faces>>> pairs = {
        {"LastCornerOfALargeFace", {{large}, {largeChanged}}},
        {"NullMovedAlong", {{{{1, 2}}, {}, {{3, 4}}}, {{}, {{1, 2}}, {{3, 4}}}}},
        {"CornerMovedToTheNextFace", {{{{1, 2}, {3, 4}, {5, 6}}, {{7, 8}}}, {{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}}},
        {"FieldsSwapped", {{{{1, 2}}}, {{{2, 1}}}}},
        {"OneFaceMore", {{{{1, 2}}}, {{{1, 2}}, {{1, 2}}}}},
    };
    // An empty corner list stands for a null entry.
    auto records = [](const Faces& faces, std::vector<FaceRecord*>& into) {
        for (const auto& corners : faces) {
            if (corners.empty()) {
                into.push_back(nullptr);
                continue;
            }
            FaceRecord* face = vornhost::AllocateFace();
            face->cornerCount = static_cast<int16_t>(corners.size());
            face->corners = static_cast<CornerRecord*>(vornhost::Allocate(sizeof(CornerRecord) * corners.size()));
            for (size_t c = 0; c < corners.size(); ++c) face->corners[c] = {corners[c].first, 0, corners[c].second, 0};
            into.push_back(face);
        }
    };
    auto fingerprint = [](const std::vector<FaceRecord*>& faces) {
        return vornhost::FingerprintFaces(faces.data(), static_cast<int>(faces.size()));
    };
    for (const auto& [name, faces] : pairs) {
        SCOPED_TRACE(name);
        std::vector<FaceRecord*> first;
        std::vector<FaceRecord*> second;
        records(faces.first, first);
        records(faces.second, second);
        ASSERT_TRUE(fingerprint(first).has_value());
        EXPECT_NE(fingerprint(first), fingerprint(second));
        for (FaceRecord* face : first) vornhost::ReleaseFace(face);
        for (FaceRecord* face : second) vornhost::ReleaseFace(face);
    }
    // A face without corners is not a null entry.
    std::vector<FaceRecord*> empty{vornhost::AllocateFace()};
    empty[0]->cornerCount = 0;
    const std::vector<FaceRecord*> null{nullptr};
    EXPECT_NE(fingerprint(empty), fingerprint(null));
    vornhost::ReleaseFace(empty[0]);
}

}  // namespace
}  // namespace hosttest
