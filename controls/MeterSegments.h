// The level meter's ten segments apart from drawing: how many a position
// lights, and which rows each one covers.
#pragma once

namespace controls {

constexpr int kMeterSegments = 10;

// 0 at position 0 or below; all at 100 or above; in between position / 10
// rounded to the nearest whole number, ties to even, but at least 1.
int LitSegmentCount(int position);

// Rows [top, bottom) of segment `index`, counted from 0 at the bottom, in a
// meter `height` rows tall. The segments share the height evenly; each but
// the top one gives its top row to the separator above it.
struct SegmentRows {
    int top, bottom;
};
SegmentRows SegmentRowsOf(int index, int height);

}  // namespace controls
