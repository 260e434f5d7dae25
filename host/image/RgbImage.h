// A picture as rows of 8-bit red, green and blue, top row first: what the
// renderer draws into and what screenshots are read into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornimage {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3 bytes

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3) {}

    uint8_t* At(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
    const uint8_t* At(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Writes the picture as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, const RgbImage& image);
// The picture's PNG file in memory; empty for a picture without pixels.
std::vector<uint8_t> EncodePng(const RgbImage& image);

}  // namespace vornimage
