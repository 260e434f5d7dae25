// The meter's percentage for the run's progress, done of total items: 0 at
// the first item, 100 at the last.
#pragma once

#include <algorithm>
#include <cstdint>

// A single item is also the last one, so it shows 100.
inline int MeterPosition(int64_t done, int64_t total) {
    return total <= 1 ? 100 : static_cast<int>(done * 100 / (total - 1));
}

// The first item after done at which the meter shows another percentage, or
// total when none follows: the items from done up to it all show done's.
inline int64_t NextMeterStep(int64_t done, int64_t total) {
    if (total <= 1) return total;
    const int64_t next = (int64_t{MeterPosition(done, total)} + 1) * (total - 1);
    return std::min((next + 99) / 100, total);
}
