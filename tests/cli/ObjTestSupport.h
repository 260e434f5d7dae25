// Meshes in a form that tests can write down and compare, floats by their bits.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MeshData.h"

namespace objtest {

struct FaceSpec {
    int material;
    std::vector<std::pair<int, int>> corners;  // vertex, uv
    friend bool operator==(const FaceSpec&, const FaceSpec&) = default;
    friend std::ostream& operator<<(std::ostream& out, const FaceSpec& face);
};
using Faces = std::vector<FaceSpec>;

Faces FacesOf(const vornhost::MeshData& mesh);
std::vector<std::string> MaterialNames(const vornhost::MeshData& mesh);

// Equal bit patterns, so that -0 differs from 0.
void ExpectPositions(const std::vector<Vec3f>& actual, const std::vector<Vec3f>& expected);
void ExpectUVs(const std::vector<UV2f>& actual, const std::vector<UV2f>& expected);

}  // namespace objtest
