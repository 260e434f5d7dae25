/*
 * Renders small scenes into a 200 by 200 image and judges the pixels, then checks the camera's
 * limits without rendering. The scene tests build cubes, fit one camera to the bounds of the
 * meshes they are given, and hand both to RenderScene. They then look at the box of non-background
 * pixels, at the centre pixel or at the count of highlighted ones. Expected values are
 * proportions, margins and colour ratios where rounding or shading could shift a pixel, and exact
 * only for background, highlight and clamped camera values.
 */
#include "host/render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using vornhost::MeshData;
using vornrender::Camera;
using vornrender::RenderObject;
using vornrender::Rgb;

namespace {

constexpr int kSize = 200;

// The cube from (-1,-1,-1) to (1,1,1), shifted by the vertex transform when
// offset is non-zero, all faces of one material.
MeshData Cube(float offsetX = 0, float offsetZ = 0, const char* material = "Default") {
    MeshData mesh;
    mesh.materials = {{material}};
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: vertex 5 is binary 101 and lies
    // at (1, -1, 1).
    for (int i = 0; i < 8; ++i) mesh.positions.push_back({i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f});
    // Corners run counter-clockwise seen from outside, so the normals point outward. For {4, 5, 7,
    // 6}, the edges from 4 to 5 and from 5 to 7 run along +x and +y, which gives +z, toward the
    // front camera.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& corners : faces) {
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        for (int v : corners) face.corners.push_back({v, 0});
    }
    // Elements 3 and 11 end the first and third rows of four, the x and z offsets. The positions
    // themselves stay around the origin, so a shifted cube is drawn in place only if the transform
    // is applied.
    mesh.transform.m[3] = offsetX;
    mesh.transform.m[11] = offsetZ;
    return mesh;
}

Rgb PixelAt(const vornimage::RgbImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

struct Box {
    // Starts inside out, so the first foreground pixel sets all four sides. If there is none,
    // right stays -1, which is how the empty scene is recognised.
    int left = kSize, top = kSize, right = -1, bottom = -1;
};

Box ForegroundBox(const vornimage::RgbImage& image) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (PixelAt(image, x, y) == vornrender::kBackground) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    return box;
}

// Straight on, looking along -z at the fitted cube.
Camera FrontCamera(const std::vector<const MeshData*>& meshes) {
    Camera camera;
    camera.yaw = 0;
    camera.pitch = 0;
    vornrender::FitCamera(vornrender::BoundsOf(meshes), camera);
    return camera;
}

vornimage::RgbImage Render(const std::vector<RenderObject>& objects, const Camera& camera) {
    vornimage::RgbImage image(kSize, kSize);
    vornrender::RenderScene(objects, camera, image);
    return image;
}

TEST(SceneRenderer, EmptySceneIsBackgroundOnly) {
    // No meshes means bounds of nothing, and the fit still has to give a camera that can be
    // rendered with.
    const vornimage::RgbImage image = Render({}, FrontCamera({}));
    EXPECT_EQ(ForegroundBox(image).right, -1);
}

TEST(SceneRenderer, CubeFromTheFrontIsACentredSquareWithItsFrontFaceLit) {
    const MeshData cube = Cube();
    const vornimage::RgbImage image = Render({{&cube}}, FrontCamera({&cube}));
    const Box box = ForegroundBox(image);
    // Centred: the same margin on every side, within a pixel of rounding.
    EXPECT_NEAR(box.left, kSize - 1 - box.right, 1);
    EXPECT_NEAR(box.top, kSize - 1 - box.bottom, 1);
    EXPECT_NEAR(box.right - box.left, box.bottom - box.top, 1);
    // The front face fills the square: wide, yet inside the view.
    EXPECT_GT(box.right - box.left, kSize / 4);
    EXPECT_GT(box.left, 0);
    const Rgb centre = PixelAt(image, kSize / 2, kSize / 2);
    const Rgb base = vornrender::MaterialColour(0, false);
    // Shading may darken the material's colour but not exceed it, so the centre must lie above
    // half of the base red and at most at it.
    EXPECT_GT(centre.r, base.r / 2) << "the face toward the viewer is lit";
    EXPECT_LE(centre.r, base.r);
}

TEST(SceneRenderer, NearerCubeHidesTheFartherOneWhateverTheDrawingOrder) {
    // Two cubes on the view axis, of two materials.
    const MeshData far = Cube(0, -4, "Far");
    // The near cube's front face is at z = 1 and the far one's at z = -3, both covering the centre
    // pixel.
    const MeshData near = Cube(0, 0, "Near");
    // Fitted to both cubes once, so the two passes differ in nothing but the drawing order.
    const Camera camera = FrontCamera({&far, &near});
    for (const bool nearFirst : {false, true}) {
        SCOPED_TRACE(nearFirst ? "near drawn first" : "far drawn first");
        const std::vector<RenderObject> objects =
            nearFirst ? std::vector<RenderObject>{{&near}, {&far}} : std::vector<RenderObject>{{&far}, {&near}};
        const vornimage::RgbImage image = Render(objects, camera);
        const Rgb centre = PixelAt(image, kSize / 2, kSize / 2);
        // Materials are numbered in drawing order.
        const Rgb nearBase = vornrender::MaterialColour(nearFirst ? 0 : 1, false);
        const Rgb farBase = vornrender::MaterialColour(nearFirst ? 1 : 0, false);
        // Shading scales all channels alike, so the ratio tells the material.
        EXPECT_NEAR(centre.g * 1.0 / centre.r, nearBase.g * 1.0 / nearBase.r, 0.05);
        // The far material's ratio must be clearly different, or the match above could not tell
        // which cube is in front.
        EXPECT_GT(std::fabs(centre.g * 1.0 / centre.r - farBase.g * 1.0 / farBase.r), 0.2);
    }
}

TEST(SceneRenderer, SelectionDrawsItsEdgesInTheHighlightColour) {
    const MeshData cube = Cube();
    const Camera camera = FrontCamera({&cube});
    // Indexed by the selected flag: 0 counts the unselected pass, 1 the selected one.
    int highlighted[2] = {0, 0};
    for (const bool selected : {false, true}) {
        const vornimage::RgbImage image = Render({{&cube, selected}}, camera);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) highlighted[selected] += PixelAt(image, x, y) == vornrender::kSelectedEdge;
    }
    EXPECT_EQ(highlighted[0], 0);
    // The front square is more than kSize / 4 = 50 pixels wide, so its four sides come to about 4
    // * 50 = 200 pixels or more.
    EXPECT_GT(highlighted[1], kSize);  // at least the square's outline
}

TEST(Camera, OrbitKeepsThePitchShortOfTheVerticalAndZoomWithinLimits) {
    Camera camera;
    vornrender::Orbit(camera, 0, 100000);
    EXPECT_EQ(camera.pitch, vornrender::kMaxPitch);
    // Twice the first drag, so it ends at the lower limit even when counted from far beyond the
    // upper one.
    vornrender::Orbit(camera, 0, -200000);
    EXPECT_EQ(camera.pitch, -vornrender::kMaxPitch);
    vornrender::Zoom(camera, 1000);
    const float most = camera.zoom;
    vornrender::Zoom(camera, 1);
    EXPECT_EQ(camera.zoom, most);
    // Needed beside the equality, since an infinite zoom would also equal itself after another
    // step.
    EXPECT_TRUE(std::isfinite(most));
}

}  // namespace
