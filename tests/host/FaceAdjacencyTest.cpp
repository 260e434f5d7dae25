// The adjacency convention: corner c of face f names the lowest-numbered other
// face holding the edge from c to the next corner, in either direction; -1 when
// none does.
#include <cstdint>
#include <random>
#include <string>

#include "host/scene/FaceAdjacency.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// The convention read literally, face by face: quadratic, for checking only.
FaceList ReferenceAdjacency(const FaceList& faces) {
    auto holdsEdge = [](const std::vector<int>& face, int a, int b) {
        for (size_t k = 0; k < face.size(); ++k) {
            const int x = face[k];
            const int y = face[(k + 1) % face.size()];
            if ((x == a && y == b) || (x == b && y == a)) return true;
        }
        return false;
    };
    FaceList adjacency;
    for (size_t f = 0; f < faces.size(); ++f) {
        auto& result = adjacency.emplace_back();
        for (size_t c = 0; c < faces[f].size(); ++c) {
            const int a = faces[f][c];
            const int b = faces[f][(c + 1) % faces[f].size()];
            int found = -1;
            for (size_t g = 0; g < faces.size() && found < 0; ++g) {
                if (g != f && holdsEdge(faces[g], a, b)) found = static_cast<int>(g);
            }
            result.push_back(found);
        }
    }
    return adjacency;
}

struct AdjacencyCase {
    std::string name;
    FaceList faces;
    FaceList expected;
};

void PrintTo(const AdjacencyCase& test, std::ostream* out) { *out << test.name; }

std::vector<AdjacencyCase> AdjacencyCases() {
    return {
        {"ClosedCube",
         CubeFaces(),
         {{4, 3, 5, 2}, {2, 5, 3, 4}, {0, 5, 1, 4}, {4, 1, 5, 0}, {2, 1, 3, 0}, {0, 3, 1, 2}}},
        {"SingleQuadIsAllBorder", {{0, 1, 2, 3}}, {{-1, -1, -1, -1}}},
        {"TwoTrianglesShareOneEdge", {{0, 1, 2}, {0, 2, 3}}, {{-1, -1, 1}, {0, -1, -1}}},
        // Edge 0-1 lies in all three: each names the lowest face other than itself.
        {"EdgeOfThreeFaces", {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, {{1, -1, -1}, {0, -1, -1}, {0, -1, -1}}},
        {"EdgeRunSameWayByTwoFaces", {{0, 1, 2}, {0, 1, 3}}, {{1, -1, -1}, {0, -1, -1}}},
        // Face 0 holds edge 0-1 twice (0->1 and 1->0) and the edge 0-0 alone.
        {"RepeatedVertex", {{0, 0, 1}, {0, 1, 2}}, {{-1, 1, 1}, {0, -1, -1}}},
        {"TwoCornerFace", {{0, 1}, {0, 1, 2}}, {{1, 1}, {0, -1, -1}}},
        // A single corner runs the edge from its vertex to itself.
        {"OneCornerFaces", {{5}, {5}, {5, 6}}, {{1}, {0}, {-1, -1}}},
        {"EmptyFaceBetween", {{}, {0, 1, 2}, {1, 0, 3}}, {{}, {2, -1, -1}, {1, -1, -1}}},
        // Found by fuzzing: a mesh without a single corner.
        {"OnlyEmptyFaces", {{}, {}}, {{}, {}}},
    };
}

class FaceAdjacencyTable : public HostTest, public ::testing::WithParamInterface<AdjacencyCase> {};

TEST_P(FaceAdjacencyTable, FollowsTheConvention) {
    const AdjacencyCase& test = GetParam();
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), test.faces);
    ASSERT_EQ(tsxPolyhComputeFaceAdjacency(polyh), 1);
    EXPECT_EQ(StoredAdjacency(polyh), test.expected);
    EXPECT_EQ(ReferenceAdjacency(test.faces), test.expected) << "the table itself disagrees with the convention";
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceAdjacencyTable, ::testing::ValuesIn(AdjacencyCases()),
                         [](const auto& info) { return info.param.name; });

using FaceAdjacencyTest = HostTest;

TEST_F(FaceAdjacencyTest, FacesWithoutPositiveCornerCountAreSkipped) {
    // Face 0 would share edge 0-1 with face 1 if its corners counted.
    const tsxHandle polyh = HandOverPolyhedron(CubeVertices(), {{0, 1, 2}, {1, 0, 3}});
    FaceRecord** faces = tsxPolyhGetFaceptrArray(polyh);
    for (const int16_t count : {int16_t{0}, int16_t{-3}}) {
        SCOPED_TRACE(count);
        faces[0]->cornerCount = count;
        for (int c = 0; c < 3; ++c) faces[0]->corners[c].adjacentFace = 77;
        tsxPolyhComputeFaceAdjacency(polyh);
        EXPECT_EQ(faces[1]->corners[0].adjacentFace, -1);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(faces[0]->corners[c].adjacentFace, 77) << "corner " << c;
    }
}

TEST_F(FaceAdjacencyTest, MatchesTheConventionOnRandomMeshes) {
    // Few vertices make shared, repeated and many-times-shared edges; many make
    // nearly every edge distinct, which fills the edge table past its first size.
    for (const int vertexRange : {4, 12, 1000000}) {
        SCOPED_TRACE(vertexRange);
        std::mt19937 random(20240601u + static_cast<unsigned>(vertexRange));
        FaceList faces(400);
        for (auto& face : faces) {
            face.resize(random() % 6);
            for (int& vertex : face) vertex = static_cast<int>(random() % static_cast<unsigned>(vertexRange));
        }
        const tsxHandle polyh = HandOverPolyhedron({}, faces, false);
        tsxPolyhComputeFaceAdjacency(polyh);
        EXPECT_EQ(StoredAdjacency(polyh), ReferenceAdjacency(faces));
    }
}

TEST_F(FaceAdjacencyTest, SlicedSweepsMatchTheConvention) {
    // A 32-bit host gathers the edges a few buckets at a time; every slice
    // size, down to one entry (one bucket a sweep), gives the same result.
    for (const int vertexRange : {4, 12, 1000000}) {
        std::mt19937 random(20241224u + static_cast<unsigned>(vertexRange));
        FaceList faces(300);
        for (auto& face : faces) {
            face.resize(random() % 6);
            for (int& vertex : face) vertex = static_cast<int>(random() % static_cast<unsigned>(vertexRange));
        }
        const tsxHandle polyh = HandOverPolyhedron({}, faces, false);
        for (const size_t slice : {size_t{1}, size_t{3}, size_t{50}, SIZE_MAX}) {
            SCOPED_TRACE(testing::Message() << vertexRange << " vertices, slices of " << slice);
            FaceRecord** records = tsxPolyhGetFaceptrArray(polyh);
            for (int f = 0; f < tsxPolyhGetNbrFaces(polyh); ++f) {
                for (int c = 0; c < records[f]->cornerCount; ++c) records[f]->corners[c].adjacentFace = 77;
            }
            vornhost::ComputeFaceAdjacencyInSlices(records, tsxPolyhGetNbrFaces(polyh), slice);
            EXPECT_EQ(StoredAdjacency(polyh), ReferenceAdjacency(faces));
        }
    }
}

}  // namespace
}  // namespace hosttest
