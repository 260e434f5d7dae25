/*
 * Lets a callback draw into a top-down 32-bit DIB section and copies the result into a vector,
 * which outlives the GDI objects. At 32 bits a row needs no padding, so pixel (x, y) is element y
 * * width + x.
 */
#include "tests/controls/BitmapPixels.h"

namespace controls::test {

std::vector<std::uint32_t> BitmapPixels(int width, int height, const std::function<void(HDC dc)>& draw) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    // GDI may batch drawing calls; the bits are complete only after the flush.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
    // A bitmap still selected into a DC cannot be deleted, hence this order.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return pixels;
}

}  // namespace controls::test
