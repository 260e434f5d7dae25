#include "host/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

namespace vornrender {

namespace {

constexpr float kFieldOfView = 0.7f;  // radians, vertical
constexpr float kNearPlane = 1e-4f;   // of the camera distance
constexpr float kAmbient = 0.25f;
// Edges lie on the faces they bound; a small allowance in the depth test keeps
// them from vanishing into those faces.
constexpr float kEdgeDepthAllowance = 1e-3f;

constexpr std::array<Rgb, 6> kPalette{{
    {176, 186, 200},  // cool grey
    {196, 120, 92},   // terracotta
    {120, 170, 130},  // sage
    {210, 190, 120},  // sand
    {130, 140, 200},  // lavender
    {190, 130, 170},  // mauve
}};

Vec3 Minus(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 v) {
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{};
}

// A point on the screen with the reciprocal of its distance, which is linear
// across a projected triangle and so can be interpolated there.
struct ScreenPoint {
    float x, y, inverseDepth;
    bool visible;
};

// A vertex in the scene and on the screen, side by side: a face reads both.
struct PlacedVertex {
    Vec3 scene;
    ScreenPoint screen;
};

class View {
public:
    View(const Camera& camera, int width, int height) {
        const float cp = std::cos(camera.pitch);
        back_ = {cp * std::sin(camera.yaw), std::sin(camera.pitch), cp * std::cos(camera.yaw)};
        right_ = Normalized(Cross({0.0f, 1.0f, 0.0f}, back_));
        up_ = Cross(back_, right_);
        const float halfAngle = kFieldOfView * 0.5f;
        const float distance = camera.radius / std::sin(halfAngle) / camera.zoom;
        eye_ = {camera.target.x + back_.x * distance, camera.target.y + back_.y * distance,
                camera.target.z + back_.z * distance};
        near_ = distance * kNearPlane;
        focal_ = static_cast<float>(std::min(width, height)) * 0.5f / std::tan(halfAngle);
        centreX_ = static_cast<float>(width) * 0.5f;
        centreY_ = static_cast<float>(height) * 0.5f;
    }

    ScreenPoint Project(Vec3 p) const {
        const Vec3 d = Minus(p, eye_);
        const float depth = -Dot(d, back_);
        if (!(depth > near_)) return {0, 0, 0, false};
        return {centreX_ + focal_ * Dot(d, right_) / depth, centreY_ - focal_ * Dot(d, up_) / depth, 1.0f / depth,
                true};
    }

    Vec3 back() const { return back_; }
    Vec3 right() const { return right_; }
    Vec3 up() const { return up_; }

private:
    Vec3 eye_{}, back_{}, right_{}, up_{};
    float near_ = 0, focal_ = 0, centreX_ = 0, centreY_ = 0;
};

class Canvas {
public:
    Canvas(vornimage::RgbImage& image, std::vector<float>& depth) : image_(image), depth_(depth) {
        depth_.assign(static_cast<size_t>(image.width) * image.height, 0.0f);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) Put(x, y, kBackground);
    }

    void FillTriangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, Rgb colour) {
        const float area = EdgeFunction(a, b, c.x, c.y);
        if (area == 0.0f || !std::isfinite(area)) return;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                const float edgeA = EdgeFunction(b, c, px, py);
                if (SurelyNegativeRatio(edgeA, area)) continue;
                const float edgeB = EdgeFunction(c, a, px, py);
                if (SurelyNegativeRatio(edgeB, area)) continue;
                const float wa = edgeA / area;
                const float wb = edgeB / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
                const float inverseDepth = wa * a.inverseDepth + wb * b.inverseDepth + wc * c.inverseDepth;
                float& stored = depth_[Index(x, y)];
                if (inverseDepth <= stored) continue;
                stored = inverseDepth;
                Put(x, y, colour);
            }
        }
    }

    void DrawLine(const ScreenPoint& a, const ScreenPoint& b, Rgb colour) {
        const float steps = std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
        if (!std::isfinite(steps) || steps > 1e5f) return;
        const int count = std::max(1, static_cast<int>(steps));
        for (int i = 0; i <= count; ++i) {
            // The ends exactly, as the division gives them: most lines of a
            // dense mesh have no other points.
            const float t = i == 0 ? 0.0f : i == count ? 1.0f : static_cast<float>(i) / static_cast<float>(count);
            const int x = static_cast<int>(std::floor(a.x + (b.x - a.x) * t));
            const int y = static_cast<int>(std::floor(a.y + (b.y - a.y) * t));
            if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) continue;
            const float inverseDepth = a.inverseDepth + (b.inverseDepth - a.inverseDepth) * t;
            if (inverseDepth * (1.0f + kEdgeDepthAllowance) < depth_[Index(x, y)]) continue;
            Put(x, y, colour);
        }
    }

private:
    // True when edge / area, as the division rounds it, is below zero: the
    // signs differ and the quotient is too large to round to zero, even with
    // denormals flushed. Cheaper than the division, which a triangle under a
    // pixel would otherwise spend on most pixels of its box.
    static bool SurelyNegativeRatio(float edge, float area) {
        return (edge < 0.0f) != (area < 0.0f) && edge != 0.0f && std::fabs(edge) >= 0x1p-80f &&
               std::fabs(area) <= 0x1p40f;
    }
    static float EdgeFunction(const ScreenPoint& a, const ScreenPoint& b, float x, float y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * image_.width + x; }
    void Put(int x, int y, Rgb colour) {
        uint8_t* pixel = image_.At(x, y);
        pixel[0] = colour.r;
        pixel[1] = colour.g;
        pixel[2] = colour.b;
    }

    vornimage::RgbImage& image_;
    std::vector<float>& depth_;  // reciprocal distance; 0 is infinitely far
};

uint8_t Scaled(uint8_t channel, float factor) {
    return static_cast<uint8_t>(std::clamp(static_cast<float>(channel) * factor, 0.0f, 255.0f));
}

// The corner after corner i of a face, without a division per corner.
size_t NextCorner(size_t i, size_t count) { return i + 1 == count ? 0 : i + 1; }

// Newell's normal: sound for every planar polygon and a fair average for the
// slightly warped ones a smoothing pass leaves.
Vec3 FaceNormal(const int32_t* corners, size_t count, const std::vector<PlacedVertex>& vertices) {
    Vec3 normal{};
    for (size_t i = 0; i < count; ++i) {
        const Vec3 a = vertices[static_cast<size_t>(corners[i])].scene;
        const Vec3 b = vertices[static_cast<size_t>(corners[NextCorner(i, count)])].scene;
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    return Normalized(normal);
}

// The light comes from over the viewer's left shoulder, so that it follows an
// orbit and the side facing the user is always lit.
Vec3 LightDirection(const View& view) {
    const Vec3 b = view.back(), r = view.right(), u = view.up();
    return Normalized({b.x * 2.0f - r.x + u.x * 1.5f, b.y * 2.0f - r.y + u.y * 1.5f, b.z * 2.0f - r.z + u.z * 1.5f});
}

// Numbers material names in order of first use.
class MaterialNumbers {
public:
    int Of(const std::string& name) {
        return numbers_.try_emplace(name, static_cast<int>(numbers_.size())).first->second;
    }

private:
    std::map<std::string, int> numbers_;
};

}  // namespace

// Each object's vertices placed in the scene and projected once, shared by
// its faces and edges, and the material numbers its faces use.
struct SceneRenderer::Scratch {
    std::vector<PlacedVertex> vertices;
    std::vector<float> depth;
    std::vector<int> numbers;  // by material index, the last for any outside the table; -1 unnumbered
};

namespace {

void PlaceVertices(const DrawnMesh& mesh, const View& view, SceneRenderer::Scratch& scratch) {
    scratch.vertices.resize(mesh.positions.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        PlacedVertex& vertex = scratch.vertices[v];
        vertex.scene = Transformed(mesh.transform, mesh.positions[v]);
        vertex.screen = view.Project(vertex.scene);
    }
}

// Whether the face is drawn: three corners or more, all inside the vertex
// array and in front of the camera.
bool Drawable(const int32_t* corners, size_t count, const std::vector<PlacedVertex>& vertices) {
    if (count < 3) return false;
    const auto size = static_cast<int32_t>(vertices.size());
    for (size_t i = 0; i < count; ++i) {
        if (corners[i] < 0 || corners[i] >= size) return false;
        if (!vertices[static_cast<size_t>(corners[i])].screen.visible) return false;
    }
    return true;
}

int MaterialNumber(const DrawnMesh& mesh, uint16_t material, MaterialNumbers& materials, std::vector<int>& numbers) {
    const size_t slot = std::min<size_t>(material, mesh.materialNames.size());
    int& number = numbers[slot];
    if (number < 0) {
        number = materials.Of(material < mesh.materialNames.size() ? mesh.materialNames[material]
                                                                   : vornhost::DefaultMaterial().name);
    }
    return number;
}

void DrawFaces(const DrawnObject& object, const View& view, MaterialNumbers& materials, SceneRenderer::Scratch& scratch,
               Canvas& canvas) {
    const DrawnMesh& mesh = *object.mesh;
    const Vec3 light = LightDirection(view);
    scratch.numbers.assign(mesh.materialNames.size() + 1, -1);
    for (size_t f = 0; f < mesh.faceCount(); ++f) {
        const int32_t* corners = mesh.cornerVertices.data() + mesh.faceStarts[f];
        const size_t count = mesh.faceStarts[f + 1] - mesh.faceStarts[f];
        if (!Drawable(corners, count, scratch.vertices)) continue;
        // Lit from either side: open meshes show their inside.
        const float diffuse = std::fabs(Dot(FaceNormal(corners, count, scratch.vertices), light));
        const float shade = kAmbient + (1.0f - kAmbient) * diffuse;
        const Rgb base =
            MaterialColour(MaterialNumber(mesh, mesh.faceMaterials[f], materials, scratch.numbers), object.selected);
        const Rgb colour{Scaled(base.r, shade), Scaled(base.g, shade), Scaled(base.b, shade)};
        const ScreenPoint& first = scratch.vertices[static_cast<size_t>(corners[0])].screen;
        for (size_t i = 1; i + 1 < count; ++i) {
            canvas.FillTriangle(first, scratch.vertices[static_cast<size_t>(corners[i])].screen,
                                scratch.vertices[static_cast<size_t>(corners[i + 1])].screen, colour);
        }
    }
}

void DrawEdges(const DrawnObject& object, const SceneRenderer::Scratch& scratch, Canvas& canvas) {
    const DrawnMesh& mesh = *object.mesh;
    const Rgb edge = object.selected ? kSelectedEdge : kEdge;
    for (size_t f = 0; f < mesh.faceCount(); ++f) {
        const int32_t* corners = mesh.cornerVertices.data() + mesh.faceStarts[f];
        const size_t count = mesh.faceStarts[f + 1] - mesh.faceStarts[f];
        if (!Drawable(corners, count, scratch.vertices)) continue;
        for (size_t i = 0; i < count; ++i) {
            canvas.DrawLine(scratch.vertices[static_cast<size_t>(corners[i])].screen,
                            scratch.vertices[static_cast<size_t>(corners[NextCorner(i, count)])].screen, edge);
        }
    }
}

}  // namespace

Rgb MaterialColour(int n, bool selected) {
    const Rgb base = kPalette[static_cast<size_t>(n) % kPalette.size()];
    if (!selected) return base;
    // A warm tint, so that the selection shows even where edges are dense.
    return {static_cast<uint8_t>(std::min(255, base.r + 40)), base.g, static_cast<uint8_t>(base.b * 3 / 4)};
}

SceneRenderer::SceneRenderer() : scratch_(std::make_unique<Scratch>()) {}
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Render(const std::vector<DrawnObject>& objects, const Camera& camera, vornimage::RgbImage& image) {
    Canvas canvas(image, scratch_->depth);
    if (image.width <= 0 || image.height <= 0) return;
    const View view(camera, image.width, image.height);
    MaterialNumbers materials;
    for (const DrawnObject& object : objects) {
        PlaceVertices(*object.mesh, view, *scratch_);
        DrawFaces(object, view, materials, *scratch_, canvas);
    }
    // All faces first, then all edges, so that an edge is hidden only by faces
    // in front of it, whichever object they belong to.
    for (const DrawnObject& object : objects) {
        if (objects.size() > 1) PlaceVertices(*object.mesh, view, *scratch_);
        DrawEdges(object, *scratch_, canvas);
    }
}

void RenderScene(const std::vector<RenderObject>& objects, const Camera& camera, vornimage::RgbImage& image) {
    std::vector<DrawnMesh> meshes(objects.size());
    std::vector<DrawnObject> drawn;
    for (size_t i = 0; i < objects.size(); ++i) {
        ReadDrawnMesh(*objects[i].mesh, meshes[i]);
        drawn.push_back({&meshes[i], objects[i].selected});
    }
    SceneRenderer().Render(drawn, camera, image);
}

}  // namespace vornrender
