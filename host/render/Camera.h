// An orbit camera around the scene: it looks at the centre of the scene's
// bounds from a direction given by yaw and pitch, at a distance that fits the
// bounding sphere into the view, divided by the zoom.
#pragma once

#include <vector>

#include "host/scene/MeshData.h"

namespace vornrender {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

struct Bounds {
    Vec3 min{}, max{};
    bool empty = true;
};

struct Camera {
    float yaw = 0.6f;     // radians about the vertical axis; 0 looks along -z
    float pitch = 0.35f;  // radians above the horizon
    float zoom = 1.0f;    // 1 fits the bounds; larger comes closer
    Vec3 target{};
    float radius = 1.0f;  // of the sphere round the bounds
};

// The highest pitch an orbit may reach; at a right angle the view would lose
// its up direction.
inline constexpr float kMaxPitch = 1.5f;

// A vertex in scene space: the object's vertex transform applied (a 3 by 4
// matrix, rows first, translation in the last column).
Vec3 Transformed(const VertexTransform& transform, const Vec3f& vertex);

// The box round every transformed vertex of the meshes.
Bounds BoundsOf(const std::vector<const vornhost::MeshData*>& meshes);

// Aims the camera at the bounds, keeping its yaw, pitch and zoom; an empty
// scene gives the unit sphere at the origin.
void FitCamera(const Bounds& bounds, Camera& camera);

// A drag of dx, dy pixels turns the camera; pitch stays within kMaxPitch.
void Orbit(Camera& camera, int dx, int dy);
// Wheel notches: positive zooms in, each by a fixed factor, within limits.
void Zoom(Camera& camera, int notches);

}  // namespace vornrender
