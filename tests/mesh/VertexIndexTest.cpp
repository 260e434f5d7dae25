#include "mesh/VertexIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/Exception.h"
#include "mesh/VertexKey.h"
#include "parallel/WorkerPool.h"
#include "tests/support/TestName.h"

namespace {

struct Point {
    float x, y, z;
};

void ExpectVertex(const vector3fObject& vertex, Point point, int index) {
    EXPECT_EQ(vertex.x, point.x);
    EXPECT_EQ(vertex.y, point.y);
    EXPECT_EQ(vertex.z, point.z);
    EXPECT_EQ(vertex.index, index);
}

class VertexIndexTest : public testing::Test {
protected:
    std::int32_t Add(Point p) { return index.AddVertex(p.x, p.y, p.z); }
    VertexIndex index;
};

struct InsertionCase {
    const char* name;
    std::vector<Point> points;
    std::vector<std::int32_t> numbers;  // what each AddVertex returns
};

void PrintTo(const InsertionCase& c, std::ostream* os) { *os << c.name; }

// Apart from repeats of a point, every point has a key of its own unless a row
// says otherwise, so the order of first appearance alone decides the numbers.
const InsertionCase kInsertionCases[] = {
    {"first vertex is number zero", {{1, 2, 3}}, {0}},
    {"a second below the first is number one", {{1, 0, 0}, {0, 0, 0}}, {0, 1}},
    {"a second above the first is number one", {{1, 0, 0}, {2, 0, 0}}, {0, 1}},
    {"the same point again is the same vertex", {{0.5f, -2, 7}, {3, 3, 3}, {0.5f, -2, 7}, {3, 3, 3}}, {0, 1, 0, 1}},
    // Keys 0, 2000000 and 1000000: the third sorts between the others.
    {"numbers follow first appearance not key order", {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}}, {0, 1, 2}},
    {"a repeat between new points takes no number",
     {{5, 0, 0}, {-1, 0, 0}, {5, 0, 0}, {0, 0, 1000}, {0, 1, 0}, {3, 2, 1}},
     {0, 1, 0, 2, 3, 4}},
    // Within the key's resolution of the first: merged, and the vertex keeps
    // the coordinates it was first given.
    {"a merged vertex keeps its first coordinates", {{100, 0, 5}, {100, 0, 5.00002f}}, {0, 0}},
    {"different keys never merge", {{100, 0, 5}, {100, 0, 5.0002f}, {1, 0, 0}, {1, 0, 0.000001f}}, {0, 1, 2, 3}},
};

class VertexNumbering : public testing::TestWithParam<InsertionCase> {};

// Each insertion returns its number, and the list holds one entry per number,
// in number order, with the coordinates of the point that first got it.
TEST_P(VertexNumbering, EachNewPointGetsTheNextNumberAndTheListKeepsItsFirstCoordinates) {
    const InsertionCase& c = GetParam();
    ASSERT_EQ(c.points.size(), c.numbers.size());
    VertexIndex index;
    std::vector<Point> firsts;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const Point p = c.points[i];
        EXPECT_EQ(index.AddVertex(p.x, p.y, p.z), c.numbers[i]);
        if (c.numbers[i] == static_cast<std::int32_t>(firsts.size())) firsts.push_back(p);
    }
    ASSERT_EQ(index.VertexCount(), firsts.size());
    for (std::size_t n = 0; n < firsts.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "vertex " << n);
        ExpectVertex(index.Vertex(n), firsts[n], static_cast<std::int32_t>(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VertexNumbering, testing::ValuesIn(kInsertionCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

struct MergeCase {
    const char* name;
    Point first;
    Point second;
    bool merged;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Every pair has equal keys, so the coordinates alone decide. The key's
// resolution is 2^-13 at x = 100 and 2^-20 at x = 1.
const MergeCase kMergeCases[] = {
    {"x=100 z 5 and 5.00002", {100, 0, 5}, {100, 0, 5.00002f}, true},
    {"negative zero is zero", {0, 0, 0}, {0, 0, -0.0f}, true},
    {"every coordinate within the resolution", {100, 0, 5}, {100, 1e-7f, 4.9999f}, true},
    {"difference exactly the resolution", {1, 0, 0x1p-20f}, {1, 0x1p-30f, 0}, true},
    {"y and z trade a thousand", {0, 0, 1000}, {0, 1, 0}, false},
    {"z beyond the resolution", {100, 0, 5}, {100, 1e-6f, 4.999f}, false},
    // The exact difference 2^-20 + 2^-149 rounds onto the bound in extended
    // precision; it still exceeds it.
    {"difference just beyond the resolution", {1, 0, 0x1p-20f}, {1, 0x1p-30f, -0x1p-149f}, false},
};

class VertexMerge : public testing::TestWithParam<MergeCase> {};

TEST_P(VertexMerge, EqualKeysMergeOnlyWithinTheKeysResolution) {
    const MergeCase& c = GetParam();
    ASSERT_EQ(VertexKey({c.first.x, c.first.y, c.first.z, 0}), VertexKey({c.second.x, c.second.y, c.second.z, 0}));
    VertexIndex index;
    index.AddVertex(c.first.x, c.first.y, c.first.z);
    EXPECT_EQ(index.AddVertex(c.second.x, c.second.y, c.second.z), c.merged ? 0 : 1);
    EXPECT_EQ(index.VertexCount(), c.merged ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, VertexMerge, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return testsupport::TestName(info.param.name); });

// Points along z at x = 100, each moved by a multiple of the resolution r
// with y making up the key: all share one key.
Point Along(float steps) {
    const float r = 0x1p-13f;
    return {100, -steps * r / 1000, 5 + steps * r};
}

TEST_F(VertexIndexTest, LowestNumberedQualifyingVertexIsTheMatch) {
    for (float steps : {0.0f, 0.75f, 1.5f, 2.0f, 3.0f, 3.5f}) {
        ASSERT_EQ(VertexKey({Along(steps).x, Along(steps).y, Along(steps).z, 0}), VertexKey({100, 0, 5, 0}));
    }
    EXPECT_EQ(Add(Along(0)), 0);
    EXPECT_EQ(Add(Along(1.5f)), 1);   // 1.5 r from vertex 0
    EXPECT_EQ(Add(Along(0.75f)), 0);  // within r of both
    EXPECT_EQ(Add(Along(2)), 1);      // within r of vertex 1 only
    EXPECT_EQ(Add(Along(3)), 2);      // within r of none
    EXPECT_EQ(Add(Along(3.5f)), 2);   // within r of vertex 2 only
    EXPECT_EQ(index.VertexCount(), 3u);
}

TEST(CompareVertexIndex, OrdersByIndex) {
    const vector3fObject low{9, 9, 9, 1};
    const vector3fObject high{0, 0, 0, 2};
    EXPECT_EQ(CompareVertexIndex(low, high), -1);
    EXPECT_EQ(CompareVertexIndex(high, low), 1);
    EXPECT_EQ(CompareVertexIndex(low, vector3fObject{0, 0, 0, 1}), 0);
}

TEST_F(VertexIndexTest, EqualUVsAreNotMerged) {
    index.AddUV(0.25f, 0.5f);
    index.AddUV(0.25f, 0.5f);
    ASSERT_EQ(index.UVCount(), 2u);
    EXPECT_EQ(index.UV(1).u, 0.25f);
    EXPECT_EQ(index.UV(1).v, 0.5f);
}

TEST_F(VertexIndexTest, KeyOutOfRangeThrowsOverflowAndChangesNothing) {
    Add({1, 1, 1});
    try {
        Add({1e33f, 0, 0});
        ADD_FAILURE() << "no overflow";
    } catch (const EOverflow& error) {
        EXPECT_EQ(error.Message(), "Floating point overflow");
    }
    EXPECT_EQ(index.VertexCount(), 1u);
    EXPECT_EQ(Add({2, 2, 2}), 1);
}

TEST_F(VertexIndexTest, ClearStartsAFreshRun) {
    index.Reserve(100, 400);
    Add({1, 2, 3});
    index.AddUV(1, 1);
    index.Clear();
    EXPECT_EQ(index.VertexCount(), 0u);
    EXPECT_EQ(index.UVCount(), 0u);
    EXPECT_EQ(Add({4, 5, 6}), 0);
    EXPECT_EQ(Add({1, 2, 3}), 1);
}

// Reserving on a pool faults the lists' room in on its threads and lays the
// table out there; what the index already holds, and every number it gives
// later, must be as without a pool. Large enough for several chunks a list
// and a table of whole huge pages.
TEST(VertexIndexReserveTest, ReservingOnAPoolKeepsWhatTheIndexHolds) {
    constexpr std::size_t kRoom = std::size_t{1} << 18;
    const std::vector<Point> before = {{1, 2, 3}, {4, 5, 6}, {-1, 0, 0.5f}};
    const std::vector<Point> after = {{4, 5, 6}, {7, 8, 9}, {1, 2, 3}, {-1, 0, 0.5f}, {7, 8, 9}};
    const std::vector<std::int32_t> numbers = {1, 3, 0, 2, 3};
    for (int threads : {0, 1, 4}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads > 0 ? threads : 1);
        VertexIndex index;
        for (const Point& p : before) index.AddVertex(p.x, p.y, p.z);
        index.AddUV(0.25f, 0.5f);
        index.Reserve(kRoom, 4 * kRoom, threads > 0 ? &pool : nullptr);
        ASSERT_EQ(index.VertexCount(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) ExpectVertex(index.Vertex(i), before[i], static_cast<int>(i));
        ASSERT_EQ(index.UVCount(), 1u);
        EXPECT_EQ(index.UV(0).u, 0.25f);
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(index.AddVertex(after[i].x, after[i].y, after[i].z), numbers[i]) << i;
        }
        // A fresh run in the memory the last one left.
        index.Clear();
        index.Reserve(kRoom, 4 * kRoom, threads > 0 ? &pool : nullptr);
        EXPECT_EQ(index.VertexCount(), 0u);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(index.AddVertex(before[i].x, before[i].y, before[i].z), static_cast<std::int32_t>(i));
        }
    }
}

}  // namespace
