/*
 * Renders the source and then the result into one reused panel, and copies each into its half of a
 * 1280 by 480 picture, the source on the left. The camera is fitted once, to the bounds of both
 * meshes together, so a difference in size on the picture is a real one. The picture then goes to
 * a PNG file, or is encoded in memory for standard output.
 */
#include "cli/PreviewPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "cli/FdOutputBuffer.h"
#include "cli/FileAccess.h"
#include "host/image/RgbImage.h"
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
        // Copied row by row, since a row of the picture is twice as long as one of the panel: 640
        // pixels of 3 samples, 1920 each time.
        for (int y = 0; y < kPanelHeight; ++y) std::copy_n(panel.At(0, y), kPanelWidth * 3, picture.At(left, y));
        left += kPanelWidth;
    }
    if (path != "-") {
        if (!vornimage::WritePng(path, picture)) throw std::runtime_error("cannot write the preview " + path);
        return;
    }
    const std::vector<uint8_t> png = vornimage::EncodePng(picture);
    FdOutputBuffer out(kStandardOutput);
    const auto size = static_cast<std::streamsize>(png.size());
    // An empty encoding counts as a failure too; error() is then 0 and the message gives no
    // reason.
    if (png.empty() || out.sputn(reinterpret_cast<const char*>(png.data()), size) != size) {
        const int error = out.error();
        throw std::runtime_error(std::string("cannot write the preview to standard output") +
                                 (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    }
}
