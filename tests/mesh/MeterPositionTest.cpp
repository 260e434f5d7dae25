// The meter's steps: a window that skips the items between them must show
// what one that heard of every item shows.
#include <gtest/gtest.h>

#include <cstdint>

#include "mesh/MeterPosition.h"

TEST(NextMeterStep, IsTheFirstLaterItemWithAnotherPercentage) {
    for (int64_t total : {0, 1, 2, 3, 7, 99, 100, 101, 102, 199, 1000, 12345}) {
        for (int64_t done = 0; done < total; ++done) {
            int64_t expected = done + 1;
            while (expected < total && MeterPosition(expected, total) == MeterPosition(done, total)) ++expected;
            ASSERT_EQ(NextMeterStep(done, total), expected) << done << " of " << total;
        }
    }
}

TEST(NextMeterStep, HoldsForCountsBeyond32Bits) {
    const int64_t total = int64_t{3} << 32;
    const int64_t done = total / 2;
    const int64_t next = NextMeterStep(done, total);
    EXPECT_GT(MeterPosition(next, total), MeterPosition(done, total));
    EXPECT_EQ(MeterPosition(next - 1, total), MeterPosition(done, total));
}
