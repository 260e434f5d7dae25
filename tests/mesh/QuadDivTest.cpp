// The subdivision through the in-process host: counts and numbering of known
// meshes, the text semantics of new points, what is carried over, the host
// calls, the meter, cancel and broken sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "bridge/Exception.h"
#include "bridge/tsxTypes.h"
#include "tests/mesh/HostCallRecorder.h"
#include "tests/mesh/MeltFixture.h"
#include "tests/mesh/TestMeshes.h"

namespace {

using vornhost::MeshData;
using vornhost::MeshFace;

// The quad count of each case is the sum of its faces' corner counts, because every corner yields
// one quad. The vertex count is what remains once equal points merge: a triangle has 3 corners, 3
// midpoints and 1 centroid, so 7 vertices serve its 12 quad corners.
struct DivideCase {
    const char* name;
    std::function<MeshData()> mesh;
    int quads;
    int vertices;
};

// Both directions of a shared edge have to give one midpoint. The faces have 3 + 4 + 5 = 12 edge
// sides, of which three edges are used twice, leaving 9 midpoints.
MeshData MixedPolygons() {
    // A triangle, a quad and a pentagon. The quad runs along the triangle's
    // edge 1-2 the other way (2 -> 1); the pentagon runs along the triangle's
    // edge 2 -> 0 and the quad's edge 4 -> 2 the same way.
    MeshData mesh;
    mesh.positions = {{0, 0, 0},           {2, 0.25f, 0}, {0.5f, 2, 0.125f}, {3, 2, 1},
                      {2.5f, 3.5f, 0.75f}, {-1, 1, 0},    {-0.5f, 3, 0.5f}};
    // Corners use their vertex number as texture index too, so there must be one entry for each of
    // the 7 positions, even though all hold the same value.
    mesh.uvs.assign(7, UV2f{0.25f, 0.75f});
    for (const std::vector<int>& face : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 3, 4}, {2, 0, 5, 6, 4}}) {
        MeshFace& added = mesh.faces.emplace_back();
        for (int v : face) added.corners.push_back({v, v});
    }
    return mesh;
}

// Shows that points merge by position and not by source index: 4 distinct corners, 5 distinct
// edges and 2 centroids make 11 vertices, where two separate triangles would make 14.
MeshData CoincidentCorners() {
    // Two triangles meeting along (1, 0, 0) - (0, 1, 0) without sharing indices.
    MeshData mesh = meshes::Triangles(2);
    mesh.positions[3] = {1, 0, 0};
    mesh.positions[4] = {1, 1, 0};
    mesh.positions[5] = {0, 1, 0};
    return mesh;
}

// 39 triangles around vertex 0, which has every other vertex as a neighbour:
// more edges than any one vertex keeps track of.
MeshData Fan() {
    MeshData mesh;
    mesh.positions.push_back({0, 0, 0});
    // The steps are exact in binary, so the 40 rim points (vertices 1 to 40) stay distinct and
    // their midpoints carry no rounding that could change the count.
    for (int k = 0; k < 40; ++k) mesh.positions.push_back({1, 0.125f * k, 0.0625f * k});
    mesh.uvs.assign(mesh.positions.size(), UV2f{0.5f, 0.5f});
    // Stops at 39 because face k also uses vertex k + 1. The fan is therefore open, and its first
    // and last spokes each belong to one triangle.
    for (int k = 1; k < 40; ++k) {
        MeshFace& face = mesh.faces.emplace_back();
        for (int v : {0, k, k + 1}) face.corners.push_back({v, v});
    }
    return mesh;
}

// Appends faces without adding vertices. With an empty MeshFace, the expected counts stay those of
// the mesh alone, so a face without corners must be skipped without disturbing its neighbours.
MeshData WithFaces(MeshData mesh, const std::vector<MeshFace>& faces) {
    mesh.faces.insert(mesh.faces.end(), faces.begin(), faces.end());
    return mesh;
}

const DivideCase kDivideCases[] = {
    {"UnitSquare", meshes::UnitSquare, 4, 9},
    {"Triangle", [] { return meshes::Triangles(1); }, 3, 7},
    // 8 corners, 12 edge midpoints, 6 centroids.
    {"Cube", meshes::Cube, 24, 26},
    // 7 corners, 9 distinct edges, 3 centroids.
    {"MixedPolygons", MixedPolygons, 12, 19},
    {"CoincidentCorners", CoincidentCorners, 6, 11},
    // 41 corners, 40 spokes and 39 rim edges, 39 centroids.
    {"Fan", Fan, 117, 159},
    {"OneCornerFace",
     [] {
         // With one corner, the next and the previous corner are the corner itself, so both
         // midpoints and the centroid fall on it and the quad's four points merge into one vertex.
         return meshes::Polygon({{1, 2, 3}});
     },
     1, 1},
    {"ZeroCornerFace", [] { return WithFaces(meshes::Triangles(1), {MeshFace{}}); }, 3, 7},
    {"NoFaces", [] { return MeshData{}; }, 0, 0},
};

class DivideCountsTest : public MeltTest, public testing::WithParamInterface<DivideCase> {};

// Runs for each case, including the mesh without faces, which must still give a result object that
// is selected and added to the scene after its source.
TEST_P(DivideCountsTest, MakesQuadsOfFourNumberedCorners) {
    const MeshData source = GetParam().mesh();
    const tsxHandle sourceHandle = AddSelected(source);
    core.QuadDiv(sourceHandle);

    const tsxHandle result = core.LastResult();
    ASSERT_NE(result, 0u);
    EXPECT_EQ(host().selection(), result);
    EXPECT_EQ(Scene(), (std::vector<tsxHandle>{sourceHandle, result}));
    EXPECT_EQ(Read(sourceHandle).faces, source.faces) << "the source stays as it was";

    const MeshData divided = Read(result);
    const int quads = GetParam().quads;
    ASSERT_EQ(static_cast<int>(divided.faces.size()), quads);
    EXPECT_EQ(static_cast<int>(divided.positions.size()), GetParam().vertices);
    EXPECT_EQ(static_cast<int>(divided.uvs.size()), 4 * quads) << "texture coordinates are never shared";
    for (int q = 0; q < quads; ++q) {
        const MeshFace& face = divided.faces[q];
        ASSERT_EQ(face.corners.size(), 4u);
        for (int k = 0; k < 4; ++k) {
            // Texture indices run on without gaps, four to a quad, so quad q owns entries 4q to 4q
            // + 3 even where its vertices are shared with other quads.
            EXPECT_EQ(face.corners[k].uv, 4 * q + k);
            EXPECT_LT(face.corners[k].vertex, GetParam().vertices);
        }
    }
    EXPECT_EQ(core.LastDivide().quads, quads);
    EXPECT_EQ(core.LastDivide().vertices, GetParam().vertices);
    // Each quad brings in four points and each one either becomes a new vertex or merges into an
    // earlier one. For the cube that is 96 - 26 = 70 merged points.
    EXPECT_EQ(core.LastDivide().mergedPoints, 4 * quads - GetParam().vertices);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, or gtest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Meshes, DivideCountsTest, testing::ValuesIn(kDivideCases),
                         [](const auto& info) { return std::string(info.param.name); });

class QuadDivTest : public MeltTest {};

TEST_F(QuadDivTest, NumbersTheUnitSquaresPointsInOrderOfFirstUseAndKeepsItsWinding) {
    core.QuadDiv(AddSelected(meshes::UnitSquare()));
    const MeshData divided = Read(core.LastResult());

    // Each quad lists its source corner, the midpoint towards the next corner, the centroid and
    // the midpoint from the previous corner. Quad 1 thus starts with new points 4 and 5, then
    // reuses centroid 2 and midpoint 1 from quad 0.
    const std::vector<std::vector<int>> expected = {{0, 1, 2, 3}, {4, 5, 2, 1}, {6, 7, 2, 5}, {8, 3, 2, 7}};
    for (int q = 0; q < 4; ++q) {
        for (int k = 0; k < 4; ++k) EXPECT_EQ(divided.faces[q].corners[k].vertex, expected[q][k]) << q << k;
    }
    // Quad 0 keeps the square's counter-clockwise turn; texture coordinates
    // follow the points (they equal x and y here).
    const float quad0[4][2] = {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        const Vec3f& p = divided.positions[expected[0][k]];
        EXPECT_EQ(p.x, quad0[k][0]);
        EXPECT_EQ(p.y, quad0[k][1]);
        EXPECT_EQ(divided.uvs[k].u, quad0[k][0]);
        EXPECT_EQ(divided.uvs[k].v, quad0[k][1]);
    }
    EXPECT_EQ(divided.faces[2].corners[0].uv, 8);
    EXPECT_EQ(divided.faces[2].corners[3].uv, 11);
}

// The edge from 1 + 2^-23 to 1 + 2^-22 has its midpoint halfway between two
// floats; its 15-digit text lies below it, so the midpoint becomes the first
// corner's x (the even neighbour would be the second's) and merges with it.
TEST_F(QuadDivTest, MidpointTakesTheFloatItsDecimalTextParsesTo) {
    const float a = 1.0000001192092896f;
    const float b = 1.000000238418579f;
    // Guards the premise: direct conversion of the midpoint is a tie that goes to the even
    // neighbour b. If it gave a, the test could not tell the two ways of rounding apart.
    ASSERT_EQ(static_cast<float>((static_cast<long double>(a) + b) * 0.5L), b);
    core.QuadDiv(AddSelected(meshes::Polygon({{a, 0, 0}, {b, 0, 0}, {0, 1, 0}})));

    const MeshData divided = Read(core.LastResult());
    EXPECT_EQ(divided.faces[0].corners[1].vertex, 0) << "midpoint merged into corner 0";
    // 3 corners, the 2 other midpoints and the centroid; without the merge there would be 7.
    EXPECT_EQ(divided.positions.size(), 6u);
}

TEST_F(QuadDivTest, CentroidIsTheFloatSumDividedByTheCornerCount) {
    // The float sum 1 + 2^-24 + 2^-24 loses both halves; the exact sum would not.
    const float tiny = 0x1p-24f;
    // The corner with x = 1 has to come first. Were the two tiny values added before it, they
    // would make 2^-23, which survives being added to 1, and the float sum would equal the exact
    // one.
    core.QuadDiv(AddSelected(meshes::Polygon({{1, 0, 0}, {tiny, 1, 0}, {tiny, 2, 0}})));
    const MeshData divided = Read(core.LastResult());
    const Vec3f centroid = divided.positions[divided.faces[0].corners[2].vertex];
    EXPECT_EQ(centroid.x, static_cast<float>(1.0L / 3));
    EXPECT_EQ(centroid.y, 1.0f);
}

TEST_F(QuadDivTest, QuadsTakeTheirSourceFacesMaterials) {
    MeshData source = meshes::Triangles(2);
    source.materials = {vornhost::Material{"Red", {255, 0, 0, 255}}, vornhost::Material{"Blue", {0, 0, 255, 255}}};
    // Face 1 keeps the default index 0, so the two triangles differ and a mix-up of quads and
    // source faces shows.
    source.faces[0].material = 1;
    core.QuadDiv(AddSelected(source));

    const MeshData divided = Read(core.LastResult());
    for (int q = 0; q < 6; ++q) {
        // Quads 0 to 2 come from the first triangle and 3 to 5 from the second. Names are
        // compared, so the result may number its materials differently from the source.
        EXPECT_EQ(divided.materials.at(divided.faces[q].material).name, q < 3 ? "Blue" : "Red") << q;
    }
}

TEST_F(QuadDivTest, MaterialIndexIsPassedOnUnsigned) {
    MeshData source = meshes::Triangles(1);
    // Above 32767, so a signed 16-bit reading would turn it into -25536.
    source.faces[0].material = 40000;
    const tsxHandle sourceHandle = AddSelected(source);
    RecordCalls();
    core.QuadDiv(sourceHandle);
    const std::vector<std::string> reads = CallsNamed(hostCalls, {"tsxPolyhGetMaterial"});
    ASSERT_EQ(reads.size(), 3u);
    for (const std::string& call : reads) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. The last argument varies and is left out of the comparison.
        EXPECT_EQ(call.rfind("tsxPolyhGetMaterial(" + std::to_string(sourceHandle) + ", 40000, ", 0), 0u) << call;
    }
}

TEST_F(QuadDivTest, CarriesTheTransformAndTheAxes) {
    MeshData source = meshes::UnitSquare();
    // The non-zero entries all differ, so a transposed or shifted copy would not pass.
    source.transform = VertexTransform{{2, 0, 0, 5, 0, 3, 0, 6, 0, 0, 4, 7}};
    source.axes = AxesPosition{1.5f, -2, 3};
    core.QuadDiv(AddSelected(source));
    const MeshData divided = Read(core.LastResult());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(divided.transform.m[i], source.transform.m[i]);
    EXPECT_EQ(divided.axes.x, 1.5f);
    EXPECT_EQ(divided.axes.y, -2.0f);
    EXPECT_EQ(divided.axes.z, 3.0f);
}

TEST_F(QuadDivTest, MakesTheHostCallsInOrder) {
    const tsxHandle s = AddSelected(meshes::UnitSquare());
    RecordCalls();
    core.QuadDiv(s);
    const std::string S = std::to_string(s);
    const std::string R = std::to_string(core.LastResult());
    const std::vector<std::string> materials = CallsNamed(hostCalls, {"tsxPolyhGetMaterial"});
    ASSERT_FALSE(materials.empty());
    // The material handle is not known beforehand, so it is cut out of the first recorded call:
    // the text after the last space, less the closing parenthesis. From "(7, 0, 42)" this takes
    // "42".
    const std::size_t from = materials[0].rfind(' ') + 1;
    const std::string M = materials[0].substr(from, materials[0].size() - 1 - from);

    // The whole list is compared at the end, so an added, dropped or reordered host call fails the
    // test. The source is read before the result is created, and the result enters the scene last,
    // once it is complete.
    std::vector<std::string> expected = {
        "tsxPolyhGetVxArray(" + S + ")", "tsxPolyhGetUVArray(" + S + ")", "tsxPolyhGetNbrVxs(" + S + ")",
        "tsxPolyhGetNbrFaces(" + S + ")", "tsxPolyhGetFaceptrArray(" + S + ")", "tsxPolyhGetVxTxmx(" + S + ", &)",
        "tsxPolyhGetNbrUV(" + S + ")", "tsxPolyhCreate(&)", "tsxPolyhClear(" + R + ")",
        // V + 1 records allocated, V handed over.
        "tsxCalloc(10, 12)", "tsxCalloc(16, 8)", "tsxPolyhSetVxs(" + R + ", 9, &)",
        "tsxPolyhSetUVArray(" + R + ", 16, &)", "tsxCalloc(4, " + std::to_string(sizeof(FaceRecord*)) + ")"};
    for (int q = 0; q < 4; ++q) expected.insert(expected.end(), {"tsxCalloc(5, 16)", "tsxFaceAlloc()"});
    expected.insert(expected.end(), {"tsxPolyhSetFaces(" + R + ", 4, &)", "tsxPolyhComputeFaceAdjacency(" + R + ")",
                                     "tsxPolyhMarkTopologyChange(" + R + ")", "tsxPolyhMarkGeomChange(" + R + ")",
                                     "tsxPolyhInitializeMaterials(" + R + ")", "tsxMaterialCreate(&)"});
    // Painting goes quad by quad: the source face's material is read into M and then applied to
    // the result's face q. The source face index stays 0 because the square is a single face.
    for (int q = 0; q < 4; ++q) {
        expected.insert(expected.end(), {"tsxPolyhGetMaterial(" + S + ", 0, " + M + ")",
                                         "tsxPolyhPaintFace(" + R + ", " + std::to_string(q) + ", " + M + ", 1)"});
    }
    expected.insert(expected.end(), {"tsxPolyhMarkMaterialChange(" + R + ")", "tsxPolyhSetVxTxmx(" + R + ", &)",
                                     "tsxGNodeGetAxesPosition(" + S + ", &)", "tsxMNodeSetAxesPosition(" + R + ", &)",
                                     "tsxSceneAddObject(" + R + ", 1)"});
    EXPECT_EQ(hostCalls, expected);
}

TEST_F(QuadDivTest, BuildsFacesWithFiveCornersOfRoomAndTheAuxBytes) {
    core.QuadDiv(AddSelected(meshes::UnitSquare()));
    vornhost::Polyhedron* divided = host().FindPolyhedron(core.LastResult());
    ASSERT_NE(divided, nullptr);
    for (int q = 0; q < divided->faceCount(); ++q) {
        const FaceRecord* face = divided->faces()[q];
        EXPECT_EQ(face->auxBytes[0], 0);
        EXPECT_EQ(face->auxBytes[1], 1);
        EXPECT_EQ(face->auxBytes[2], 2);
        const CornerRecord& fifth = face->corners[4];
        // The OR of the four fields is zero only if each of them is, so one comparison checks that
        // the spare corner was left cleared.
        EXPECT_EQ(fifth.vertexIndex | fifth.uvIndex | fifth.adjacentFace | fifth.spare, 0);
    }
}

TEST_F(QuadDivTest, IsOnePhaseWhoseMeterRisesFaceByFaceToTheLast) {
    core.QuadDiv(AddSelected(meshes::Triangles(7)));
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Dividing", "end Dividing"})) << "the run's end is not its";
    // Face i of 7 shows i * 100 / 6 cut to a whole number, so face 1 gives 16 and the last face
    // exactly 100.
    EXPECT_EQ(core.meter, (std::vector<int>{0, 16, 33, 50, 66, 83, 100}));
    EXPECT_EQ(core.pumps, 7) << "input is handled once per face";

    // The recorder appends across runs, so the first run's positions must go. With one face the
    // divisor, the last face's index, would be 0; the meter must show 100 instead.
    core.meter.clear();
    core.QuadDiv(AddSelected(meshes::Triangles(1)));
    EXPECT_EQ(core.meter, std::vector<int>{100}) << "a single face is the last one";
}

TEST_F(QuadDivTest, CancelAtAFaceBuildsNothing) {
    const tsxHandle source = AddSelected(meshes::Triangles(7));
    // The request is raised inside the third pump, after that face's meter position was recorded,
    // hence three meter entries below.
    core.cancelAtPump = 3;
    RecordCalls();
    core.QuadDiv(source);

    EXPECT_EQ(core.pumps, 3) << "no face after the cancel is read";
    EXPECT_EQ(core.meter, (std::vector<int>{0, 16, 33}));
    EXPECT_EQ(core.phases, (std::vector<std::string>{"Dividing", "end Dividing"}));
    EXPECT_EQ(Scene(), std::vector<tsxHandle>{source});
    EXPECT_EQ(host().selection(), source);
    EXPECT_TRUE(CallsNamed(hostCalls, {"tsxPolyhCreate", "tsxCalloc", "tsxSceneAddObject"}).empty());
    EXPECT_EQ(core.FDivideCancelled, 1);
    // The request is used up by the run that obeys it; left set, it would also cancel the next
    // one.
    EXPECT_EQ(core.FCancelRequested, 0);
    EXPECT_EQ(core.LastResult(), 0u);
}

TEST_F(QuadDivTest, SourceWithoutTextureCoordinatesReadsThemAsZero) {
    MeshData source = meshes::Triangles(1);
    source.uvs.clear();
    // The index lies far outside the empty array, so any attempt to look it up would be out of
    // range.
    for (vornhost::MeshCorner& corner : source.faces[0].corners) corner.uv = 99;  // not looked at
    core.QuadDiv(AddSelected(source));
    const MeshData divided = Read(core.LastResult());
    ASSERT_EQ(divided.uvs.size(), 12u);
    for (const UV2f& uv : divided.uvs) {
        EXPECT_EQ(uv.u, 0.0f);
        EXPECT_EQ(uv.v, 0.0f);
    }
}

// The 512 quads of a subdivided 512-gon meet at its centroid.
TEST_F(QuadDivTest, CentroidOfA512GonHasEveryMidpointAsNeighbour) {
    std::vector<Vec3f> rim;
    for (int i = 0; i < 512; ++i) {
        const double angle = 2 * 3.14159265358979 * i / 512;
        rim.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0});
    }
    core.QuadDiv(AddSelected(meshes::Polygon(rim)));
    // The ring functions work on FSource, so it is pointed at the divided mesh. Adjacency is
    // computed and the ring faces are read before a ring is asked for.
    core.FSource = core.LastResult();
    tsx::tsxPolyhComputeFaceAdjacency(core.FSource);
    core.ReadRingFaces(tsx::tsxPolyhGetNbrVxs(core.FSource));
    core.GetRing(2);  // the first quad's third corner
    ASSERT_EQ(core.FRingCount, 512);
    std::vector<int32_t> ring = core.FRing;
    // std::unique drops only neighbouring duplicates, so the ring is sorted first. 512 entries
    // without a repeat mean that each midpoint was found once.
    std::sort(ring.begin(), ring.end());
    EXPECT_EQ(std::unique(ring.begin(), ring.end()), ring.end());
}

}  // namespace
