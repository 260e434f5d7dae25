#include "mesh/WalkSet.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Sizes on both sides of the switch from searching to hashing, and sets of
// different sizes one after the other in the same object.
TEST(WalkSetTest, AgreesWithAReferenceSetAcrossSizesAndClears) {
    WalkSet set;
    uint32_t state = 12345;
    for (int size : {0, 1, 15, 16, 17, 40, 5000, 3, 300, 17}) {
        SCOPED_TRACE(size);
        set.Clear();
        std::set<int32_t> reference;
        for (int k = 0; k < 2 * size; ++k) {
            state = state * 1664525u + 1013904223u;
            // Half the draws repeat earlier values; negative values occur too.
            const auto value = static_cast<int32_t>(state >> 8) % (size + 1) - size / 3;
            EXPECT_EQ(set.Insert(value), reference.insert(value).second) << value;
        }
        for (int32_t value = -size; value <= size + 1; ++value) {
            EXPECT_EQ(set.Contains(value), reference.count(value) != 0) << value;
        }
    }
}

TEST(WalkSetTest, ClearForgetsEveryValue) {
    WalkSet set;
    for (int32_t value = 0; value < 1000; ++value) set.Insert(value);
    set.Clear();
    for (int32_t value = 0; value < 1000; ++value) EXPECT_FALSE(set.Contains(value)) << value;
    EXPECT_TRUE(set.Insert(999));
}

}  // namespace
