// The meter's percentage for the run's progress, done of total items: 0 at
// the first item, 100 at the last.
#pragma once

#include <cstdint>

// A single item is also the last one, so it shows 100.
inline int MeterPosition(int64_t done, int64_t total) {
    return total <= 1 ? 100 : static_cast<int>(done * 100 / (total - 1));
}
