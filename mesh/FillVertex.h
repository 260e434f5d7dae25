// Stores the three coordinates into one Vec3f, bit for bit.
#pragma once

#include "tsxapi/TsxRecords.h"

inline void FillVertex(Vec3f& target, float x, float y, float z) {
    target.x = x;
    target.y = y;
    target.z = z;
}
