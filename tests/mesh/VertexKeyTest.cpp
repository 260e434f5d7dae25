#include "mesh/VertexKey.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bridge/Exception.h"

namespace {

struct KeyCase {
    const char* name;
    float x, y, z;
    long double key;
};

const KeyCase kKeyCases[] = {
    {"x weighs a million", 1.0f, 0.0f, 0.0f, 1000000.0L},
    {"y weighs a thousand", 0.0f, 1.0f, 0.0f, 1000.0L},
    {"z weighs one", 0.0f, 0.0f, 1000.0f, 1000.0L},
    {"negative x", -1.0f, 0.0f, 0.0f, -1000000.0L},
    {"negative zero gives positive zero", 0.0f, 0.0f, -0.0f, 0.0L},
    {"x = 100 with z = 5", 100.0f, 0.0f, 5.0f, 100000005.0L},
    {"z = 5.00002 is below the grid at x = 100", 100.0f, 0.0f, 5.00002f, 100000005.0L},
    {"z = 0.000001 is one grid step at x = 1", 1.0f, 0.0f, 0.000001f, 1000000.0L + 0x1p-20L},
    // 1000000 + 2^-21 - 2^-40 is exact with a 64-bit significand and rounds
    // down to 40 bits; a 53-bit sum would land on the tie and go up.
    {"the sum keeps 64 bits", 1.0f, 0.0f, 0x1p-21f - 0x1p-40f, 1000000.0L},
    // 1000000 + 2^-21 - 2^-45 ties to even onto the 40-bit tie, which then
    // goes away from zero: the two roundings are the key's definition.
    {"the sum rounds to 64 bits before 40", 1.0f, 0.0f, 0x1p-21f - 0x1p-45f, 1000000.0L + 0x1p-20L},
    {"x near the top of the range", 1.7e32f, 0.0f, 0.0f, 0xffc99e385p91L},
};

TEST(VertexKey, WeighsXYZByAMillionAThousandAndOneRoundedTo64BitsThen40) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        const long double key = VertexKey({c.x, c.y, c.z, 0});
        EXPECT_EQ(key, c.key) << std::hexfloat << key;
        EXPECT_FALSE(std::signbit(key) && key == 0.0L);
    }
}

TEST(VertexKey, OutOfRangeThrowsOverflow) {
    const vector3fObject vertices[] = {{1e33f, 0, 0, 0}, {-1e33f, 0, 0, 0}, {0, 0, INFINITY, 0}};
    for (const vector3fObject& vertex : vertices) {
        SCOPED_TRACE(vertex.x);
        EXPECT_THROW(VertexKey(vertex), EOverflow);
    }
}

}  // namespace
