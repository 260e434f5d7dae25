// The meter's percentage at item i of count: 0 at the first, 100 at the last.
#pragma once

#include <cstdint>

// A single item is also the last one, so it shows 100.
inline int MeterPosition(int64_t i, int64_t count) {
    return count <= 1 ? 100 : static_cast<int>(i * 100 / (count - 1));
}
