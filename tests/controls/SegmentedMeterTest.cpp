/*
 * Sets a real meter window to a series of positions and compares its painted pixels with the rows
 * that SegmentRowsOf gives for the same height.
 */
#include "controls/SegmentedMeter.h"

#include <gtest/gtest.h>

#include "controls/MeterSegments.h"
#include "tests/controls/ControlHost.h"

namespace controls {
namespace {

struct MeterCase {
    int position, lit;
};

TEST(SegmentedMeterWindow, LightsSegmentsFromTheBottomUp) {
    const test::HostWindow host;
    const SegmentedMeter meter = SegmentedMeter::Create(
        host.Handle(), {.instance = test::ThisModule(), .place = {.x = 36, .y = 66, .width = 13, .height = 93}});
    // Positions outside 0 to 100 light none or all ten segments, yet Position() must return them
    // unclamped, such as -3 and 250.
    const MeterCase cases[] = {{0, 0}, {5, 1}, {50, 5}, {95, 10}, {100, 10}, {-3, 0}, {250, 10}};
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.position);
        meter.SetPosition(c.position);
        EXPECT_EQ(meter.Position(), c.position);
        const test::Rendering picture(meter.Handle());
        for (int segment = 0; segment < kMeterSegments; ++segment) {
            const SegmentRows rows = SegmentRowsOf(segment, 93);
            const COLORREF expected = segment < c.lit ? SegmentedMeter::kLit : SegmentedMeter::kUnlit;
            // Opposite corners are sampled, columns 0 and 12 of 13, so a segment painted too small
            // fails.
            EXPECT_EQ(picture.At(0, rows.top), expected) << "segment " << segment;
            EXPECT_EQ(picture.At(12, rows.bottom - 1), expected) << "segment " << segment;
            if (segment > 0) {
                EXPECT_EQ(picture.At(6, rows.bottom), test::kTeal) << "separator below segment " << segment;
            }
        }
    }
}

}  // namespace
}  // namespace controls
