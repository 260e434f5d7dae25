#include "ScreenCapture.h"

#include <algorithm>
#include <vector>

namespace vornhost {

namespace {

struct Union {
    HWND owner;
    RECT area;
};

void AddWindow(HWND window, RECT& area) {
    RECT rect;
    if (!IsWindowVisible(window) || !GetWindowRect(window, &rect)) return;
    // It paints what it has pending first, so the picture is current.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    UnionRect(&area, &area, &rect);
}

BOOL CALLBACK AddOwned(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<Union*>(context);
    if (GetWindow(window, GW_OWNER) == found.owner) AddWindow(window, found.area);
    return TRUE;
}

}  // namespace

vornimage::RgbImage CaptureHostWindows(HWND mainWindow) {
    Union found{mainWindow, {}};
    AddWindow(mainWindow, found.area);
    EnumWindows(AddOwned, reinterpret_cast<LPARAM>(&found));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT area;
    if (!IntersectRect(&area, &found.area, &screen)) return {};
    GdiFlush();

    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    vornimage::RgbImage image;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screenDc, area.left, area.top, SRCCOPY);
        GdiFlush();
        image = vornimage::RgbImage(width, height);
        const auto* pixels = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* from = pixels + (static_cast<size_t>(y) * width + x) * 4;
                uint8_t* to = image.At(x, y);
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
            }
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
    return image;
}

}  // namespace vornhost
