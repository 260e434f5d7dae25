// The list of every ring holds, for every vertex, what RingWalk gathers over
// the host's records from the vertex's first corner: built over the compact
// copy of the corners or over the records, on one thread or several, on
// meshes whose fans are anything but plain.
#include "mesh/NeighbourList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridge/tsxTypes.h"
#include "host/scene/Polyhedron.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;

MeshData FaceList(int32_t vertexCount, const std::vector<std::vector<int>>& faces) {
    MeshData mesh;
    mesh.positions.assign(static_cast<std::size_t>(vertexCount), Vec3f{0, 0, 0});
    for (const std::vector<int>& face : faces) {
        vornhost::MeshFace& added = mesh.faces.emplace_back();
        for (int v : face) added.corners.push_back({v, 0});
    }
    return mesh;
}

// Every other face of a grid turned round: its edges run the way of its neighbours'.
MeshData ChequeredGrid(int nx, int ny) {
    MeshData grid = meshes::Grid(nx, ny);
    for (std::size_t f = 0; f < grid.faces.size(); f += 2) {
        std::reverse(grid.faces[f].corners.begin(), grid.faces[f].corners.end());
    }
    return grid;
}

// Changes to the adjacency the host computed, in the records.
using Damage = std::function<void(FaceRecord** faces, int32_t faceCount)>;

void NoDamage(FaceRecord**, int32_t) {}

// Every 7th corner's adjacency names no face, every 11th a face that may not
// hold the vertex, every 13th the face itself.
void ScrambledAdjacency(FaceRecord** faces, int32_t faceCount) {
    int k = 0;
    for (int32_t f = 0; f < faceCount; ++f) {
        for (int c = 0; c < faces[f]->cornerCount; ++c, ++k) {
            CornerRecord& corner = faces[f]->corners[c];
            if (k % 7 == 0) corner.adjacentFace = k % 2 == 0 ? -5 : faceCount + k;
            if (k % 11 == 0) corner.adjacentFace = (f * 31 + 17) % faceCount;
            if (k % 13 == 0) corner.adjacentFace = f;
        }
    }
}

struct ListCase {
    const char* name;
    std::function<MeshData()> mesh;
    Damage damage;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

const ListCase kListCases[] = {
    {"ClosedCage", meshes::TorusCage, NoDamage},
    {"OpenGrid", [] { return meshes::Grid(5, 4); }, NoDamage},
    {"InconsistentOrientation", [] { return ChequeredGrid(6, 5); }, NoDamage},
    {"NonManifold",
     [] {
         // Two tetrahedra touching at vertex 0, and three faces along edge 7-8.
         return FaceList(11, {{0, 2, 1},
                              {0, 1, 3},
                              {0, 3, 2},
                              {1, 2, 3},
                              {0, 5, 4},
                              {0, 4, 6},
                              {0, 6, 5},
                              {4, 5, 6},
                              {7, 8, 9},
                              {8, 7, 10},
                              {7, 8, 4}});
     },
     NoDamage},
    {"DegenerateFaces",
     [] {
         // A vertex twice in one face, a face of one corner, of two, and a
         // vertex in no face (5).
         return FaceList(8, {{0, 1, 1, 2}, {2, 1, 3}, {4}, {3, 4}, {0, 2, 3, 0, 6, 7}, {6, 0, 7}});
     },
     NoDamage},
    {"AdjacencyNamingNoFace", [] { return meshes::Grid(7, 6); }, ScrambledAdjacency},
    {"FansAroundTheSmallFanLimit", [] { return meshes::Bipyramid(16); }, NoDamage},
    {"FansPastTheSmallFanLimit", [] { return meshes::Bipyramid(17); }, NoDamage},
    {"HighValenceScrambled", [] { return meshes::Bipyramid(300); }, ScrambledAdjacency},
    // Enough vertices for several chunks of the list and faces for several
    // blocks of the copy.
    {"LargeChequeredGrid", [] { return ChequeredGrid(300, 250); }, NoDamage},
    {"LargeGridScrambled", [] { return meshes::Grid(300, 250); }, ScrambledAdjacency},
    // Quads up to a pentagon in the last block: the copy's one sweep for
    // faces alike has noted first faces by then, and the counting starts over.
    {"LargeGridWithALatePentagon",
     [] {
         MeshData grid = meshes::Grid(300, 250);
         grid.faces[grid.faces.size() - 3].corners.push_back({0, 0});
         return grid;
     },
     NoDamage},
};

class NeighbourListTest : public MeltTest, public testing::WithParamInterface<ListCase> {};

TEST_P(NeighbourListTest, HoldsTheWalksRingOfEveryVertexForEveryThreadCount) {
    const MeshData mesh = GetParam().mesh();
    const tsxHandle polyhedron = host().CreatePolyhedron(mesh);
    tsx::tsxPolyhComputeFaceAdjacency(polyhedron);
    FaceRecord** faces = tsx::tsxPolyhGetFaceptrArray(polyhedron);
    const int32_t faceCount = tsx::tsxPolyhGetNbrFaces(polyhedron);
    const auto vertexCount = static_cast<int32_t>(mesh.positions.size());
    GetParam().damage(faces, faceCount);

    const RecordFaces records(faces, faceCount);
    FirstCornerTable firstCorners;
    firstCorners.Build(faces, faceCount, vertexCount);
    std::vector<std::vector<int32_t>> expected(static_cast<std::size_t>(vertexCount));
    RingWalk walk;
    for (int32_t v = 0; v < vertexCount; ++v) {
        const FaceCorner start = firstCorners.Find(v);
        if (start.face >= 0) walk.Gather(records, v, start.face, start.corner, expected[static_cast<std::size_t>(v)]);
    }

    for (int threads : {1, 3, 8}) {
        WorkerPool pool(threads);
        CornerArray corners;
        NeighbourList fromCopy;
        fromCopy.Build(faces, faceCount, vertexCount, corners, &pool);
        EXPECT_TRUE(corners.Matches(faces, faceCount, &pool));
        NeighbourList fromRecords;
        fromRecords.Build(records, firstCorners, vertexCount, &pool);
        for (const NeighbourList* list : {&fromCopy, &fromRecords}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + (list == &fromCopy ? "copy" : "records"));
            ASSERT_EQ(list->VertexCount(), vertexCount);
            std::size_t largest = 0;
            int wrong = 0;
            for (int32_t v = 0; v < vertexCount && wrong < 5; ++v) {
                const std::vector<int32_t>& ring = expected[static_cast<std::size_t>(v)];
                const std::vector<int32_t> listed(list->Ring(v), list->Ring(v) + list->RingCount(v));
                if (listed != ring) {
                    ADD_FAILURE() << "vertex " << v;
                    ++wrong;
                }
                largest = std::max(largest, ring.size());
            }
            EXPECT_EQ(list->Largest(), static_cast<int32_t>(largest));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, NeighbourListTest, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
