// The compact copy of the corners: it refuses broken faces as the first
// corners' table does, and it matches exactly the faces it was built from.
#include "mesh/CornerArray.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "mesh/FirstCornerTable.h"
#include "mesh/MeshErrors.h"
#include "tests/mesh/OwnFaces.h"

namespace {

// Far more faces than one block of the copy holds, a few of them broken.
constexpr int kFaces = 140000;
constexpr int32_t kVertices = kFaces + 2;

// Triangles, or with one quad among them at face quadAt: the copy keeps no
// face starts where every face has as many corners, and reads such faces in
// one sweep that a face of another count sends back to the counting.
OwnFaces Strip(int quadAt = -1) {
    std::vector<std::vector<int32_t>> faces(kFaces);
    for (int f = 0; f < kFaces; ++f) faces[f] = {f, f + 1, f + 2};
    if (quadAt >= 0) faces[quadAt].push_back(0);
    return OwnFaces(faces);
}

std::optional<std::string> BuildError(const std::function<void()>& build) {
    try {
        build();
    } catch (const ERangeError& error) {
        return error.Message();
    }
    return std::nullopt;
}

struct BreakCase {
    const char* name;
    std::function<void(OwnFaces&)> breakFaces;
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

const BreakCase kBreakCases[] = {
    {"VertexOutOfRangeInTwoBlocks",
     [](OwnFaces& faces) {
         faces[130000].corners[1].vertexIndex = kVertices;
         faces[70001].corners[2].vertexIndex = -1;
     }},
    {"MissingRecordBeforeOtherFaults",
     [](OwnFaces& faces) {
         faces[100].corners = nullptr;
         faces.data()[50] = nullptr;
         faces[139999].corners[0].vertexIndex = kVertices + 5;
     }},
    {"MissingCornersBeforeALaterBlocksMissingRecord",
     [](OwnFaces& faces) {
         faces[10].corners = nullptr;
         faces.data()[70000] = nullptr;
     }},
    {"MissingCornersBeforeAVertexOutOfRange",
     [](OwnFaces& faces) {
         faces[66000].corners = nullptr;
         faces[67000].corners[0].vertexIndex = kVertices;
     }},
};

class CornerArrayBreakTest : public testing::TestWithParam<BreakCase> {};

// With no quad, with one among the first faces, and with one in the last
// block, after every fault.
TEST_P(CornerArrayBreakTest, RefusesTheFirstBrokenFaceAsTheTableDoes) {
    for (const int quadAt : {-1, 3, kFaces - 1}) {
        SCOPED_TRACE(testing::Message() << "quad at " << quadAt);
        OwnFaces faces = Strip(quadAt);
        GetParam().breakFaces(faces);
        FirstCornerTable table;
        const std::optional<std::string> expected =
            BuildError([&] { table.Build(faces.data(), faces.count(), kVertices); });
        ASSERT_TRUE(expected.has_value());
        for (int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            WorkerPool pool(threads);
            CornerArray corners;
            EXPECT_EQ(BuildError([&] { corners.Build(faces.data(), faces.count(), kVertices, &pool); }), expected);
            EXPECT_FALSE(corners.Matches(faces.data(), faces.count(), &pool)) << "a failed build matches nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, CornerArrayBreakTest, testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
    const char* name;
    std::function<void(OwnFaces&)> change;
    bool stillMatches;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const ChangeCase kChangeCases[] = {
    {"Nothing", [](OwnFaces&) {}, true},
    {"TextureCoordinateAndSpare",
     [](OwnFaces& faces) {
         faces[5].corners[1].uvIndex = 77;
         faces[90000].corners[0].spare = 3;
     },
     true},
    {"VertexInTheLastBlock", [](OwnFaces& faces) { faces[139998].corners[2].vertexIndex = 1; }, false},
    {"AdjacencyInTheFirstFace", [](OwnFaces& faces) { faces[0].corners[0].adjacentFace = 1; }, false},
    {"AdjacencyThatNamesNoFace", [](OwnFaces& faces) { faces[77777].corners[1].adjacentFace = -2; }, false},
    {"FewerCorners", [](OwnFaces& faces) { faces[65536].cornerCount = 2; }, false},
    {"MissingCorners", [](OwnFaces& faces) { faces[1234].corners = nullptr; }, false},
    {"MissingRecord", [](OwnFaces& faces) { faces.data()[99999] = nullptr; }, false},
};

class CornerArrayMatchTest : public testing::TestWithParam<ChangeCase> {};

// The faces are compared in other memory, as a copy of the object holds them.
TEST_P(CornerArrayMatchTest, MatchesOnlyTheSameCorners) {
    for (bool oneQuad : {false, true}) {
        SCOPED_TRACE(oneQuad ? "one quad" : "triangles");
        OwnFaces built = Strip(oneQuad ? 3 : -1);
        for (int f = 0; f < kFaces; ++f) {
            for (int c = 0; c < 3; ++c) built[f].corners[c].adjacentFace = (f * 7 + c) % (kFaces + 3) - 1;
        }
        OwnFaces compared = Strip(oneQuad ? 3 : -1);
        for (int f = 0; f < kFaces; ++f) {
            for (int c = 0; c < built[f].cornerCount; ++c) compared[f].corners[c] = built[f].corners[c];
        }
        GetParam().change(compared);
        for (int threads : {1, 4}) {
            SCOPED_TRACE(threads);
            WorkerPool pool(threads);
            CornerArray corners;
            corners.Build(built.data(), built.count(), kVertices, &pool);
            EXPECT_EQ(corners.Matches(compared.data(), compared.count(), &pool), GetParam().stillMatches);
            EXPECT_FALSE(corners.Matches(compared.data(), compared.count() - 1, &pool)) << "another face count";
            corners.Release();
            EXPECT_FALSE(corners.Matches(built.data(), built.count(), &pool)) << "released";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, CornerArrayMatchTest, testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
