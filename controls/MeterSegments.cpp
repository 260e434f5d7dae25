#include "controls/MeterSegments.h"

#include <algorithm>

namespace controls {

int LitSegmentCount(int position) {
    if (position <= 0) return 0;
    if (position >= 100) return kMeterSegments;
    const int whole = position / 10, tenths = position % 10;
    const bool up = tenths > 5 || (tenths == 5 && whole % 2 == 1);
    return std::max(1, whole + (up ? 1 : 0));
}

SegmentRows SegmentRowsOf(int index, int height) {
    // Rounded boundary between band k - 1 and band k, counted from the bottom.
    const auto boundary = [height](int k) { return (2 * k * height + kMeterSegments) / (2 * kMeterSegments); };
    const int separator = index < kMeterSegments - 1 ? 1 : 0;
    return {height - boundary(index + 1) + separator, height - boundary(index)};
}

}  // namespace controls
