#include "controls/MeterSegments.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace controls {
namespace {

struct LitCase {
    int position, lit;
};

// Position / 10, ties to even, at least one once above 0.
const LitCase kLitCases[] = {
    {-5, 0},   {0, 0},                                                    // nothing below or at 0
    {1, 1},    {4, 1},                                                    // rounds to 0, raised to 1
    {5, 1},                                                               // 0.5 ties to even 0, raised to 1
    {6, 1},    {14, 1},   {15, 2}, {25, 2}, {35, 4}, {45, 4},             // ties go to the even neighbour
    {50, 5},   {55, 6},   {65, 6}, {85, 8}, {94, 9}, {95, 10}, {99, 10},  // 9.5 ties to even 10
    {100, 10}, {150, 10},                                                 // all at 100 and above
};

TEST(LitSegmentCount, IsATenthOfThePositionTiesToEvenAndAtLeastOneAboveZero) {
    for (const LitCase& c : kLitCases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(LitSegmentCount(c.position), c.lit);
    }
}

TEST(SegmentRows, TenBandsFromTheBottomWithOneRowSeparators) {
    for (const int height : {93, 100, 37}) {
        SCOPED_TRACE(height);
        EXPECT_EQ(SegmentRowsOf(0, height).bottom, height);
        EXPECT_EQ(SegmentRowsOf(kMeterSegments - 1, height).top, 0);
        int smallest = height, largest = 0;
        for (int i = 0; i < kMeterSegments; ++i) {
            const SegmentRows rows = SegmentRowsOf(i, height);
            ASSERT_LT(rows.top, rows.bottom) << i;
            if (i > 0) {
                EXPECT_EQ(SegmentRowsOf(i - 1, height).top, rows.bottom + 1) << "separator below segment " << i;
            }
            smallest = std::min(smallest, rows.bottom - rows.top);
            largest = std::max(largest, rows.bottom - rows.top);
        }
        EXPECT_LE(largest - smallest, 2) << "segments share the height evenly";
    }
}

}  // namespace
}  // namespace controls
