// Draws polyhedra into a picture: faces flat-shaded from one light behind the
// viewer's left shoulder, hidden surfaces removed with a depth buffer, every
// edge drawn over the faces it bounds, and the selected objects' faces tinted
// and their edges in the highlight colour. Portable: no window system involved.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/image/RgbImage.h"
#include "host/render/Camera.h"
#include "host/render/DrawnMesh.h"
#include "host/scene/MeshData.h"

namespace vornrender {

struct RenderObject {
    const vornhost::MeshData* mesh;
    bool selected = false;
};

struct DrawnObject {
    const DrawnMesh* mesh;
    bool selected = false;
};

struct Rgb {
    uint8_t r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBackground{48, 54, 66};
inline constexpr Rgb kEdge{24, 24, 28};
inline constexpr Rgb kSelectedEdge{255, 170, 40};

// The colour of the n-th material name of a picture before shading: a fixed
// palette, repeating after its last entry.
Rgb MaterialColour(int n, bool selected);

// Clears the picture to kBackground and draws the objects seen by the camera.
// Materials are told apart by name, numbered in order of first use over the
// objects' faces, so one material has one colour in every object (a face
// outside its mesh's table counts as "Default"). Faces of fewer than three
// corners, and corners outside the vertex array, are skipped.
void RenderScene(const std::vector<RenderObject>& objects, const Camera& camera, vornimage::RgbImage& image);

// RenderScene for a view that draws again and again: it keeps its working
// memory (a few values per vertex of the largest object, and the depth buffer)
// from one picture to the next.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Render(const std::vector<DrawnObject>& objects, const Camera& camera, vornimage::RgbImage& image);

    struct Scratch;

private:
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace vornrender
