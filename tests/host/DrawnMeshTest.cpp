/*
 * Checks how host face records and MeshData become a DrawnMesh, and how that mesh is drawn. The
 * first test reads a large mesh, a smaller one and null arrays into the same DrawnMesh, so data
 * left from an earlier read would show. The other two compare pictures pixel by pixel: bad faces
 * left in against removed, and a kept SceneRenderer against RenderScene. Compared pictures share
 * camera and size.
 */
#include "host/render/DrawnMesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/render/SceneRenderer.h"

using vornhost::MeshData;
using vornrender::DrawnMesh;

namespace {

// Face records as the host API hands them out, corners given by vertex.
struct Records {
    // The pointers refer into faces, and faces into corners, so a copy of a Records would still
    // point into the original.
    std::vector<std::vector<CornerRecord>> corners;
    std::vector<FaceRecord> faces;
    std::vector<const FaceRecord*> pointers;

    Records(const std::vector<std::vector<int32_t>>& faceCorners, bool nullSecond) {
        for (const auto& vertices : faceCorners) {
            auto& records = corners.emplace_back();
            for (int32_t v : vertices) records.push_back({v, 0, -1, 0});
        }
        for (size_t f = 0; f < faceCorners.size(); ++f) {
            FaceRecord& face = faces.emplace_back();
            face.cornerCount = static_cast<int16_t>(corners[f].size());
            face.corners = corners[f].data();
            face.materialIndex = static_cast<uint16_t>(f % 3);
        }
        // Addresses are taken only once faces has its final size, since emplace_back may move
        // earlier elements.
        for (const FaceRecord& face : faces) pointers.push_back(&face);
        if (nullSecond) pointers[1] = nullptr;
    }
};

TEST(DrawnMesh, ReadsRecordsIntoOneCornerArrayOverAnEarlierBiggerRead) {
    const std::vector<Vec3f> positions{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    DrawnMesh mesh;
    const Records big({{0, 1, 2, 3}, {0, 1, 2}, {4, 3, 2, 1, 0}, {1, 2, 3}}, false);
    vornrender::ReadDrawnArrays(5, positions.data(), 4, big.pointers.data(), mesh);
    EXPECT_EQ(mesh.cornerVertices.size(), 15u);

    // A null face counts as one without corners, an empty face stays a face.
    const Records small({{3, 2, 1}, {0, 1, 2, 3}, {}}, true);
    // Only face 0 has corners that count, so the starts stay at 3 after it. The null face reports
    // material 0 although its record held 1, while the empty face keeps 2 % 3 = 2.
    vornrender::ReadDrawnArrays(4, positions.data(), 3, small.pointers.data(), mesh);
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.cornerVertices, (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(mesh.faceStarts, (std::vector<uint32_t>{0, 3, 3, 3}));
    EXPECT_EQ(mesh.faceMaterials, (std::vector<uint16_t>{0, 0, 2}));

    // Null arrays read as an empty mesh even with counts above zero; faceStarts keeps its leading
    // 0, one entry more than there are faces.
    vornrender::ReadDrawnArrays(4, nullptr, 3, nullptr, mesh);
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_EQ(mesh.faceCount(), 0u);
    EXPECT_EQ(mesh.faceStarts, (std::vector<uint32_t>{0}));
}

MeshData Mesh(const std::vector<std::vector<int32_t>>& faces, float shift) {
    MeshData mesh;
    mesh.materials = {{"Default"}, {"Red"}};
    // The bits of i choose the signs of x, y and z, so vertex 5 is (1, -1, 1); kCube relies on
    // this numbering.
    for (int i = 0; i < 8; ++i) mesh.positions.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    for (size_t f = 0; f < faces.size(); ++f) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        face.material = static_cast<uint16_t>(f % 3);  // 2 lies outside the table
        for (int32_t v : faces[f]) face.corners.push_back({v, 0});
    }
    mesh.transform.m[3] = shift;
    return mesh;
}

// Both images need the same size, as b is read over a's width and height.
bool SamePicture(const vornimage::RgbImage& a, const vornimage::RgbImage& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c]) return false;
    return true;
}

vornimage::RgbImage Fresh(const std::vector<vornrender::RenderObject>& objects, const vornrender::Camera& camera) {
    vornimage::RgbImage image(120, 90);
    vornrender::RenderScene(objects, camera, image);
    return image;
}

const std::vector<std::vector<int32_t>> kCube{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                              {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

TEST(DrawnMesh, FacesOutsideTheVertexArrayOrOfTwoCornersDrawNothing) {
    std::vector<std::vector<int32_t>> broken = kCube;
    // {0, 7} names existing vertices and falls out by its corner count alone; 8 is one past the
    // last of the eight vertices, and -1 lies below the first.
    broken.insert(broken.begin() + 1, {{0, 7}, {0, 1, 8}, {-1, 1, 2}, {}});
    const MeshData cube = Mesh(kCube, 0), spoilt = Mesh(broken, 0);
    vornrender::Camera camera;
    vornrender::FitCamera(vornrender::BoundsOf({&cube}), camera);
    // Drawn as the same mesh without them, materials numbered alike.
    MeshData expected = spoilt;
    // Erasing from the finished mesh keeps the materials: the second cube face has 5 % 3 = 2 here,
    // but would get 1 if built from kCube.
    expected.faces.erase(expected.faces.begin() + 1, expected.faces.begin() + 5);
    EXPECT_TRUE(SamePicture(Fresh({{&spoilt}}, camera), Fresh({{&expected}}, camera)));
}

TEST(DrawnMesh, ARendererKeptBetweenPicturesDrawsEachAsAFreshOne) {
    const MeshData left = Mesh(kCube, -1.5f), right = Mesh(kCube, 1.5f);
    const MeshData bigger = Mesh(kCube, 0);
    vornrender::Camera camera;
    vornrender::FitCamera(vornrender::BoundsOf({&left, &right}), camera);
    DrawnMesh drawnLeft, drawnRight;
    vornrender::ReadDrawnMesh(left, drawnLeft);
    vornrender::ReadDrawnMesh(right, drawnRight);
    vornrender::SceneRenderer renderer;
    vornimage::RgbImage image(120, 90);
    renderer.Render({{&drawnLeft, false}, {&drawnRight, true}}, camera, image);
    EXPECT_TRUE(SamePicture(image, Fresh({{&left}, {&right, true}}, camera)));
    // Fewer objects, a smaller picture, one mesh read again over another.
    vornrender::ReadDrawnMesh(bigger, drawnLeft);
    vornimage::RgbImage small(70, 50);
    // The renderer last drew two objects at 120 by 90, and drawnLeft held another mesh, so
    // leftovers of either could show against expected.
    renderer.Render({{&drawnLeft, true}}, camera, small);
    vornimage::RgbImage expected(70, 50);
    vornrender::RenderScene({{&bigger, true}}, camera, expected);
    EXPECT_TRUE(SamePicture(small, expected));
}

}  // namespace
