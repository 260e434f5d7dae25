// The hashed index against the plain algorithm it replaces: vertices kept in
// key order, searched by bisection, where a point joins the lowest-numbered
// vertex of its key that lies within the key's resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "mesh/DecimalText.h"
#include "mesh/Real48.h"
#include "mesh/VertexIndex.h"
#include "mesh/VertexKey.h"

namespace {

class KeyOrderedIndex {
public:
    std::int32_t AddVertex(float x, float y, float z) {
        const vector3fObject probe{x, y, z, static_cast<std::int32_t>(byKey_.size())};
        const long double key = VertexKey(probe);
        const long double r = Real48Resolution(key);
        const auto [first, last] = byKey_.equal_range(key);
        for (auto it = first; it != last; ++it) {
            const vector3fObject& v = it->second;
            if (std::fabs(static_cast<long double>(v.x) - x) <= r &&
                std::fabs(static_cast<long double>(v.y) - y) <= r &&
                std::fabs(static_cast<long double>(v.z) - z) <= r) {
                return v.index;
            }
        }
        byKey_.emplace(key, probe);  // after its key's others, so numbers rise
        return probe.index;
    }

    std::vector<vector3fObject> InIndexOrder() const {
        std::vector<vector3fObject> sorted;
        for (const auto& entry : byKey_) sorted.push_back(entry.second);
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return CompareVertexIndex(a, b) < 0; });
        return sorted;
    }

private:
    std::multimap<long double, vector3fObject> byKey_;
};

struct Point {
    float x, y, z;
};

int Uniform(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Small integers: many repeats, and many keys shared by different points
// such as (0, 1, 0) and (0, 0, 1000).
Point IntegerGrid(std::mt19937_64& random) {
    return {static_cast<float>(Uniform(random, 0, 1)), static_cast<float>(Uniform(random, 0, 3)),
            static_cast<float>(Uniform(random, 0, 3000))};
}

// Corners and edge midpoints of a fine lattice, through the decimal text as
// the subdivision hands them over.
Point LatticeMidpoints(std::mt19937_64& random) {
    const auto coordinate = [&] {
        const long double a = Uniform(random, -40, 40) * 0.0625L;
        const long double b = a + Uniform(random, -1, 1) * 0.0625L;
        return FloatViaDecimalText((a + b) * 0.5L);
    };
    return {coordinate(), coordinate(), coordinate()};
}

// Points a fraction of the resolution apart, their keys held equal by y.
Point ResolutionClusters(std::mt19937_64& random) {
    const float r = 0x1p-13f;  // at x = 100
    const float steps = Uniform(random, 0, 24) * 0.25f;
    return {100, -steps * r / 1000 + Uniform(random, 0, 2), 5 + steps * r};
}

struct Scenario {
    const char* name;
    Point (*source)(std::mt19937_64&);
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

class AgainstKeyOrderedIndex : public testing::TestWithParam<Scenario> {};

TEST_P(AgainstKeyOrderedIndex, SameNumbersAndSameFinalList) {
    std::mt19937_64 random(2024);
    std::vector<Point> points(60000);
    for (Point& p : points) p = GetParam().source(random);

    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved" : "growing");
        KeyOrderedIndex reference;
        VertexIndex index;
        if (reserved) index.Reserve(points.size(), 0);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& p = points[i];
            ASSERT_EQ(index.AddVertex(p.x, p.y, p.z), reference.AddVertex(p.x, p.y, p.z))
                << "point " << i << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        const std::vector<vector3fObject> expected = reference.InIndexOrder();
        ASSERT_EQ(index.VertexCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const vector3fObject& vertex = index.Vertex(i);
            ASSERT_EQ(vertex.index, expected[i].index);
            ASSERT_EQ(vertex.x, expected[i].x);
            ASSERT_EQ(vertex.y, expected[i].y);
            ASSERT_EQ(vertex.z, expected[i].z);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AgainstKeyOrderedIndex,
                         testing::Values(Scenario{"IntegerGrid", IntegerGrid},
                                         Scenario{"LatticeMidpoints", LatticeMidpoints},
                                         Scenario{"ResolutionClusters", ResolutionClusters}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
