/*
 * Frames a scene and moves the view around it. BoundsOf places vertices in scene space and grows a
 * box, which FitCamera turns into the target and radius. Orbit and Zoom change only the angles and
 * the zoom, so they leave the fit alone.
 */
#include "host/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace vornrender {

namespace {

constexpr float kRadiansPerPixel = 0.01f;
constexpr float kZoomPerNotch = 1.2f;
constexpr float kMinZoom = 0.1f;
constexpr float kMaxZoom = 50.0f;

}  // namespace

Vec3 Transformed(const VertexTransform& t, const Vec3f& v) {
    const float* m = t.m;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7],
            m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11]};
}

Bounds BoundsOf(const std::vector<const vornhost::MeshData*>& meshes) {
    Bounds bounds;
    for (const vornhost::MeshData* mesh : meshes) {
        for (const Vec3f& vertex : mesh->positions) {
            const Vec3 p = Transformed(mesh->transform, vertex);
            // A NaN taken first would stay in the box, since comparisons with it are false, and an
            // infinity would make the radius infinite.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) continue;
            // The first finite vertex sets both corners, so a new box's zeros don't count: x
            // values 5 and 7 give 5 to 7, not 0 to 7.
            if (bounds.empty) {
                bounds.min = bounds.max = p;
                bounds.empty = false;
                continue;
            }
            bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
            bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
        }
    }
    return bounds;
}

void FitCamera(const Bounds& bounds, Camera& camera) {
    if (bounds.empty) {
        camera.target = {};
        camera.radius = 1.0f;
        return;
    }
    const Vec3 half{(bounds.max.x - bounds.min.x) * 0.5f, (bounds.max.y - bounds.min.y) * 0.5f,
                    (bounds.max.z - bounds.min.z) * 0.5f};
    camera.target = {bounds.min.x + half.x, bounds.min.y + half.y, bounds.min.z + half.z};
    const float radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    // A single point still needs a view of some size.
    camera.radius = radius > 0.0f ? radius : 1.0f;
}

void Orbit(Camera& camera, int dx, int dy) {
    camera.yaw += static_cast<float>(dx) * kRadiansPerPixel;
    // From pitch 0.35, a drag of 200 pixels would reach 2.35 and stops at 1.5; yaw has no limit.
    camera.pitch = std::clamp(camera.pitch + static_cast<float>(dy) * kRadiansPerPixel, -kMaxPitch, kMaxPitch);
}

void Zoom(Camera& camera, int notches) {
    // Notches multiply: from 1, two give 1.44, and two back undo them up to rounding.
    camera.zoom = std::clamp(camera.zoom * std::pow(kZoomPerNotch, static_cast<float>(notches)), kMinZoom, kMaxZoom);
}

}  // namespace vornrender
