/*
 * Copies screen pixels into an RGB picture that remembers which screen rectangle it came from.
 * CaptureWindow works out the rectangle and hands it to CaptureScreenArea, and
 * WaitForSteadyPicture compares successive window captures. Because the source is the screen
 * itself, a window lying on top appears in the picture too.
 */
#include "host/drive/Screenshot.h"

#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"

namespace drive {

namespace {

struct OwnedArea {
    HWND owner;
    RECT area;
};

BOOL CALLBACK AddOwned(HWND window, LPARAM context) {
    auto& owned = *reinterpret_cast<OwnedArea*>(context);
    if (GetWindow(window, GW_OWNER) != owned.owner || !IsWindowVisible(window)) return TRUE;
    const RECT rect = ScreenRect(window);
    // The union starts from the owner's own rectangle and only grows.
    UnionRect(&owned.area, &owned.area, &rect);
    return TRUE;
}

}  // namespace

Rgb Screenshot::At(POINT screen) const {
    // The picture's origin is the area's corner: with area.left 100, screen x 130 is column 30.
    const uint8_t* pixel = image.At(screen.x - area.left, screen.y - area.top);
    return {pixel[0], pixel[1], pixel[2]};
}

Screenshot CaptureScreenArea(RECT area) {
    Screenshot shot;
    shot.area = area;
    const int width = area.right - area.left, height = area.bottom - area.top;
    // An empty area gives a Screenshot with an empty image, and no bitmap is created.
    if (width <= 0 || height <= 0) return shot;
    shot.image = vornimage::RgbImage(width, height);

    // A top-down 32-bit DIB: rows in screen order, pixels as B, G, R, unused.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch the copy, so it must be finished before the bits are read directly.
    GdiFlush();
    const auto* source = static_cast<const uint8_t*>(bits);
    // Rows of 32-bit pixels need no padding, so a single index runs through the whole picture.
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        shot.image.pixels[i * 3 + 0] = source[i * 4 + 2];
        shot.image.pixels[i * 3 + 1] = source[i * 4 + 1];
        shot.image.pixels[i * 3 + 2] = source[i * 4 + 0];
    }
    // A bitmap must be out of the device context before it is deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

Screenshot CaptureWindow(HWND window, bool withOwnedWindows) {
    OwnedArea owned{window, ScreenRect(window)};
    if (withOwnedWindows) EnumWindows(AddOwned, reinterpret_cast<LPARAM>(&owned));
    // What lies off the screen has no pixels to read.
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT visible{};
    // Without any overlap this yields an empty rectangle, and so an empty picture.
    IntersectRect(&visible, &owned.area, &screen);
    return CaptureScreenArea(visible);
}

bool WaitForSteadyPicture(HWND window, int quietMs, int timeoutMs) {
    std::vector<uint8_t> last = CaptureWindow(window).image.pixels;
    return WaitUntil(
        [&] {
            // The quiet time is spent inside each try, so the last try can end after timeoutMs.
            Sleep(static_cast<DWORD>(quietMs));
            std::vector<uint8_t> now = CaptureWindow(window).image.pixels;
            const bool steady = now == last;
            last = std::move(now);
            return steady;
        },
        timeoutMs);
}

}  // namespace drive
