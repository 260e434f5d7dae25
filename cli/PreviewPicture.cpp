#include "cli/PreviewPicture.h"

#include <algorithm>
#include <stdexcept>

#include "host/render/SceneRenderer.h"

namespace {

constexpr int kPanelWidth = 640;
constexpr int kPanelHeight = 480;

}  // namespace

void WritePreviewPicture(const std::string& path, const vornhost::MeshData& source, const vornhost::MeshData& result) {
    vornrender::Camera camera;
    vornrender::FitCamera(vornrender::BoundsOf({&source, &result}), camera);
    vornimage::RgbImage picture(kPanelWidth * 2, kPanelHeight);
    vornimage::RgbImage panel(kPanelWidth, kPanelHeight);
    int left = 0;
    for (const vornhost::MeshData* mesh : {&source, &result}) {
        vornrender::RenderScene({{mesh}}, camera, panel);
        for (int y = 0; y < kPanelHeight; ++y) std::copy_n(panel.At(0, y), kPanelWidth * 3, picture.At(left, y));
        left += kPanelWidth;
    }
    if (!vornimage::WritePng(path, picture)) throw std::runtime_error("cannot write the preview " + path);
}
