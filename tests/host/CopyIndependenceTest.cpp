// A copy behaves as a deep copy through everything the API reaches: a write
// through the source never shows in the copy, nor one through the copy in the
// source, whatever the host shares or defers behind the two.
#include <cstring>
#include <functional>
#include <string>

#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// Appends the object's raw bytes, so two strings match only where the values are identical bit for
// bit: 0.0f and -0.0f count as different. A type that holds a pointer must not be passed whole,
// since its address would differ between a polyhedron and its copy.
template <class T>
void Append(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every byte the API shows of the polyhedron, its pointers left out.
std::string Reachable(tsxHandle polyh) {
    // Reads through the same calls that the writes below use, so a write that leaked into the
    // other polyhedron changes the string. Each pointer is fetched anew, as an earlier write may
    // have replaced the array.
    std::string out;
    const Vec3f* vertices = tsxPolyhGetVxArray(polyh);
    for (int v = 0; v < tsxPolyhGetNbrVxs(polyh); ++v) Append(out, vertices[v]);
    const UV2f* uvs = tsxPolyhGetUVArray(polyh);
    for (int t = 0; t < tsxPolyhGetNbrUV(polyh); ++t) Append(out, uvs[t]);
    FaceRecord** faces = tsxPolyhGetFaceptrArray(polyh);
    // Faces are taken in the order of the pointer array, so swapping two entries shows even though
    // no record has changed.
    for (int f = 0; f < tsxPolyhGetNbrFaces(polyh); ++f) {
        const FaceRecord& face = *faces[f];
        // The fields go in one by one because the record also holds the corner array's address.
        Append(out, face.cornerCount);
        Append(out, face.auxBytes);
        Append(out, face.materialIndex);
        // The face's own count bounds the walk: a quad cut to 3 corners loses its fourth from the
        // string.
        for (int c = 0; c < face.cornerCount; ++c) Append(out, face.corners[c]);
    }
    VertexTransform transform{};
    tsxPolyhGetVxTxmx(polyh, &transform);
    Append(out, transform);
    // Materials are read from the host's own object, not through an exported call.
    const vornhost::Polyhedron* mesh = vornhost::CurrentHost().FindPolyhedron(polyh);
    for (const vornhost::Material& material : mesh->materials()) {
        Append(out, material.color);
        out += material.name;
    }
    return out;
}

FaceRecord* Face(tsxHandle polyh, int f) { return tsxPolyhGetFaceptrArray(polyh)[f]; }

// One change, applied to either side of a copy. It gets just the handle and looks up the arrays
// itself, after the copy has been made.
struct Write {
    std::string name;
    std::function<void(tsxHandle)> apply;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// struct's bytes.
void PrintTo(const Write& write, std::ostream* out) { *out << write.name; }

// The indexes count on the cube's data: they reach up to face 5, corner 3, vertex 3 and texture
// coordinate 5. Names become parts of test names, so they must be unique and hold no spaces or
// punctuation.
std::vector<Write> Writes() {
    return {
        {"Vertex", [](tsxHandle p) { tsxPolyhGetVxArray(p)[3].y = 9.5f; }},
        {"TextureCoordinate", [](tsxHandle p) { tsxPolyhGetUVArray(p)[5].u = -4.0f; }},
        {"FacePointerArrayEntries",
         [](tsxHandle p) { std::swap(tsxPolyhGetFaceptrArray(p)[0], tsxPolyhGetFaceptrArray(p)[4]); }},
        {"FaceMaterialIndex", [](tsxHandle p) { Face(p, 2)->materialIndex = 7; }},
        {"FaceAuxBytes", [](tsxHandle p) { Face(p, 2)->auxBytes[0] = 0x5A; }},
        {"CornerCount", [](tsxHandle p) { Face(p, 1)->cornerCount = 3; }},
        {"CornerVertex", [](tsxHandle p) { Face(p, 5)->corners[1].vertexIndex = 0; }},
        {"CornerTextureCoordinate", [](tsxHandle p) { Face(p, 5)->corners[2].uvIndex = 1; }},
        {"CornerAdjacentFace", [](tsxHandle p) { Face(p, 0)->corners[3].adjacentFace = 33; }},
        {"CornerSpare", [](tsxHandle p) { Face(p, 0)->corners[0].spare = -8; }},
        {"CornerArrayReallocated",
         [](tsxHandle p) {
             // Reallocation may move the array and give up the old block, so the result is stored
             // back in the face. The added fifth corner is filled from the first before the count
             // makes it part of the face.
             FaceRecord* face = Face(p, 3);
             face->corners = static_cast<CornerRecord*>(tsxRealloc(face->corners, 5 * sizeof(CornerRecord)));
             face->corners[4] = face->corners[0];
             face->cornerCount = 5;
         }},
        {"FaceAdjacencyComputed", [](tsxHandle p) { tsxPolyhComputeFaceAdjacency(p); }},
        {"FaceAdjacencyComputedTwice",
         [](tsxHandle p) {
             // The vertex written between the two calls makes the first result out of date, so the
             // second call has to work from the changed corner.
             tsxPolyhComputeFaceAdjacency(p);
             Face(p, 0)->corners[0].vertexIndex = 6;
             tsxPolyhComputeFaceAdjacency(p);
         }},
        {"FacesReplaced",
         [](tsxHandle p) {
             // The array and its face come from the host's allocator because the polyhedron takes
             // them over; nothing here frees them.
             auto** faces = static_cast<FaceRecord**>(tsxCalloc(1, sizeof(FaceRecord*)));
             faces[0] = tsxFaceAlloc();
             tsxPolyhSetFaces(p, 1, faces);
         }},
        {"FacePainted",
         [](tsxHandle p) {
             tsxHandle material = 0;
             tsxMaterialCreate(&material);
             tsxColor red{255, 0, 0, 255};
             tsxMaterialSetColor(material, &red);
             tsxPolyhPaintFace(p, 1, material, 1);
         }},
        {"Transform",
         [](tsxHandle p) {
             VertexTransform transform{{3, 0, 0, 1, 0, 3, 0, 2, 0, 0, 3, 3}};
             tsxPolyhSetVxTxmx(p, &transform);
         }},
        {"Cleared", [](tsxHandle p) { tsxPolyhClear(p); }},
    };
}

class CopyIndependence : public HostTest, public ::testing::WithParamInterface<Write> {};

TEST_P(CopyIndependence, AWriteThroughTheSourceNeverShowsInTheCopy) {
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxPolyhInitializeMaterials(source);
    // Taken before the copy exists, so the final comparison also fails if the copy was wrong from
    // the start. Materials are initialized first so that they are part of it.
    const std::string atCopy = Reachable(source);
    tsxHandle copy = 0;
    ASSERT_EQ(tsxGNodeCopy(source, &copy), 1);
    GetParam().apply(source);
    EXPECT_EQ(Reachable(copy), atCopy);
}

TEST_P(CopyIndependence, AWriteThroughTheCopyNeverShowsInTheSource) {
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxPolyhInitializeMaterials(source);
    const std::string atCopy = Reachable(source);
    tsxHandle copy = 0;
    ASSERT_EQ(tsxGNodeCopy(source, &copy), 1);
    // The reverse direction: for the Vertex case, the copy's vertex 3 gets y = 9.5 and the source
    // must still show its former y.
    GetParam().apply(copy);
    EXPECT_EQ(Reachable(source), atCopy);
}

TEST_P(CopyIndependence, ACopyOfACopyIsAsIndependent) {
    // A smoothing pass's chain: each input copied, then given up.
    const tsxHandle source = HandOverPolyhedron(CubeVertices(), CubeFaces());
    tsxPolyhInitializeMaterials(source);
    const std::string atCopy = Reachable(source);
    tsxHandle first = 0;
    tsxGNodeCopy(source, &first);
    // The source's adjacency is computed after the first copy was taken, then the source goes
    // away. The first copy, and so the second, must still show the adjacency values from before
    // that computation, which is what atCopy holds.
    tsxPolyhComputeFaceAdjacency(source);
    tsxSobjDelete(source);
    tsxHandle second = 0;
    tsxGNodeCopy(first, &second);
    GetParam().apply(first);
    EXPECT_EQ(Reachable(second), atCopy);
}

INSTANTIATE_TEST_SUITE_P(Writes, CopyIndependence, ::testing::ValuesIn(Writes()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace hosttest
