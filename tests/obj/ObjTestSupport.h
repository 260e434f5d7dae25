// Meshes in a form that tests can write down and compare, floats by their bits.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "obj/ObjDocument.h"

namespace objtest {

struct FaceSpec {
    int material;
    std::vector<std::pair<int, int>> corners;  // vertex, uv
    friend bool operator==(const FaceSpec&, const FaceSpec&) = default;
    friend std::ostream& operator<<(std::ostream& out, const FaceSpec& face);
};
using Faces = std::vector<FaceSpec>;

Faces FacesOf(const ObjDocument& document);

// Equal bit patterns, so that -0 differs from 0.
void ExpectPositions(const std::vector<ObjPosition>& actual, const std::vector<ObjPosition>& expected);
void ExpectUVs(const std::vector<ObjTextureCoordinate>& actual, const std::vector<ObjTextureCoordinate>& expected);

// Every part of the documents, the notes of what was skipped included.
void ExpectSameDocument(const ObjDocument& actual, const ObjDocument& expected);

}  // namespace objtest
