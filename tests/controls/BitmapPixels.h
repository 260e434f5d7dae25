// What a drawing leaves in a 32-bit memory bitmap, for tests that look at
// pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace controls::test {

// Runs draw on a DC holding a fresh width x height bitmap; returns its
// pixels as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> BitmapPixels(int width, int height, const std::function<void(HDC dc)>& draw);

}  // namespace controls::test
