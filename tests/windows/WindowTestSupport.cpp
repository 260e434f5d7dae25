#include "WindowTestSupport.h"

#include "BitmapPixels.h"
#include "tSXPluginHelper.h"
#include "tsxTypes.h"

namespace windowtest {

void StartPlugin() {
    PluginLibraryProc(kCreatePluginHost);
    tsx::BindHostApi();
}

void StopPlugin() { delete PluginHost; }

vornimage::RgbImage Screenshot(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(200);
    RECT box;
    GetWindowRect(window, &box);
    const int width = box.right - box.left, height = box.bottom - box.top;
    const std::vector<uint32_t> pixels = controls::test::BitmapPixels(width, height, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
    vornimage::RgbImage image(width, height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        image.pixels[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
        image.pixels[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        image.pixels[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
    }
    return image;
}

}  // namespace windowtest
