// The texture coordinates an output writes when each distinct pair is written once.
#include "analysis/DistinctUVs.h"

#include <gtest/gtest.h>

namespace {

using vornhost::MeshData;

// Pairs are told apart by their bits, as the writer shares them, and only
// the pairs that corners name are written.
TEST(DistinctUVsTest, CountsThePairsCornersNameByTheirBits) {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.uvs = {{0.0f, 0.5f}, {0.0f, 0.5f}, {-0.0f, 0.5f}, {1, 1}};
    mesh.faces.push_back({{{0, 0}, {1, 1}, {2, 2}}, 0});
    mesh.faces.push_back({{{0, 1}, {2, 0}, {1, 2}}, 0});
    EXPECT_EQ(DistinctUVs(mesh), 2u);
}

TEST(DistinctUVsTest, NoneWithoutAUVArray) {
    MeshData mesh;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.faces.push_back({{{0, 5}, {1, 6}, {2, 7}}, 0});
    EXPECT_EQ(DistinctUVs(mesh), 0u);
}

}  // namespace
