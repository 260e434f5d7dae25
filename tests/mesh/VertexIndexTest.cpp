#include "VertexIndex.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "Exception.h"
#include "VertexKey.h"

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

TEST_F(VertexIndexTest, FirstVertexIsNumberZero) {
    EXPECT_EQ(Add({1, 2, 3}), 0);
    ASSERT_EQ(index.VertexCount(), 1u);
    ExpectVertex(index.Vertex(0), {1, 2, 3}, 0);
}

TEST_F(VertexIndexTest, SecondVertexIsNumberOneOnEitherSideOfTheFirst) {
    for (Point second : {Point{0, 0, 0}, Point{2, 0, 0}}) {
        index.Clear();
        Add({1, 0, 0});
        EXPECT_EQ(Add(second), 1);
        EXPECT_EQ(index.VertexCount(), 2u);
    }
}

TEST_F(VertexIndexTest, SamePointTwiceIsOneVertex) {
    Add({0.5f, -2, 7});
    Add({3, 3, 3});
    EXPECT_EQ(Add({0.5f, -2, 7}), 0);
    EXPECT_EQ(Add({3, 3, 3}), 1);
    EXPECT_EQ(index.VertexCount(), 2u);
}

TEST_F(VertexIndexTest, NumbersFollowFirstAppearanceNotKeyOrder) {
    EXPECT_EQ(Add({0, 0, 0}), 0);  // key 0
    EXPECT_EQ(Add({2, 0, 0}), 1);  // key 2000000
    EXPECT_EQ(Add({1, 0, 0}), 2);  // key 1000000, between them
    ASSERT_EQ(index.VertexCount(), 3u);
    ExpectVertex(index.Vertex(0), {0, 0, 0}, 0);
    ExpectVertex(index.Vertex(1), {2, 0, 0}, 1);
    ExpectVertex(index.Vertex(2), {1, 0, 0}, 2);
}

TEST_F(VertexIndexTest, AVertexKeepsTheCoordinatesOfItsFirstInsertion) {
    Add({100, 0, 5});
    EXPECT_EQ(Add({100, 0, 5.00002f}), 0);
    ExpectVertex(index.Vertex(0), {100, 0, 5}, 0);
}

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
    ASSERT_EQ(VertexKey({c.first.x, c.first.y, c.first.z, 0}),
              VertexKey({c.second.x, c.second.y, c.second.z, 0}));
    VertexIndex index;
    index.AddVertex(c.first.x, c.first.y, c.first.z);
    EXPECT_EQ(index.AddVertex(c.second.x, c.second.y, c.second.z), c.merged ? 0 : 1);
    EXPECT_EQ(index.VertexCount(), c.merged ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, VertexMerge, testing::ValuesIn(kMergeCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

TEST_F(VertexIndexTest, DifferentKeysNeverMerge) {
    Add({100, 0, 5});
    EXPECT_EQ(Add({100, 0, 5.0002f}), 1);
    Add({1, 0, 0});
    EXPECT_EQ(Add({1, 0, 0.000001f}), 3);
}

// Points along z at x = 100, each moved by a multiple of the resolution r
// with y making up the key: all share one key.
Point Along(float steps) {
    const float r = 0x1p-13f;
    return {100, -steps * r / 1000, 5 + steps * r};
}

TEST_F(VertexIndexTest, LowestNumberedQualifyingVertexIsTheMatch) {
    for (float steps : {0.0f, 0.75f, 1.5f, 2.0f, 3.0f, 3.5f}) {
        ASSERT_EQ(VertexKey({Along(steps).x, Along(steps).y, Along(steps).z, 0}),
                  VertexKey({100, 0, 5, 0}));
    }
    EXPECT_EQ(Add(Along(0)), 0);
    EXPECT_EQ(Add(Along(1.5f)), 1);   // 1.5 r from vertex 0
    EXPECT_EQ(Add(Along(0.75f)), 0);  // within r of both
    EXPECT_EQ(Add(Along(2)), 1);      // within r of vertex 1 only
    EXPECT_EQ(Add(Along(3)), 2);      // within r of none
    EXPECT_EQ(Add(Along(3.5f)), 2);   // within r of vertex 2 only
    EXPECT_EQ(index.VertexCount(), 3u);
}

TEST_F(VertexIndexTest, EntryIHasIndexI) {
    const Point points[] = {{5, 0, 0}, {-1, 0, 0}, {5, 0, 0}, {0, 0, 1000}, {0, 1, 0}, {3, 2, 1}};
    for (Point p : points) Add(p);
    ASSERT_EQ(index.VertexCount(), 5u);
    for (std::size_t i = 0; i < index.VertexCount(); ++i) {
        EXPECT_EQ(index.Vertex(i).index, static_cast<std::int32_t>(i));
    }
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

}  // namespace
