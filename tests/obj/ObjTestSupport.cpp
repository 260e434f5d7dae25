/*
 * Reduces documents to plain face lists and compares them through gtest expectations.
 * ExpectSameDocument passes coordinates to the two bitwise helpers and faces through FacesOf, and
 * gtest prints a differing FaceSpec with operator<<. Differences are recorded as test failures
 * rather than returned, so one call can report several.
 */
#include "tests/obj/ObjTestSupport.h"

#include <bit>
#include <cstdint>

namespace objtest {

namespace {

// Compared as integers, a NaN also equals a NaN of the same bits, which float comparison would
// deny.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

std::ostream& operator<<(std::ostream& out, const FaceSpec& face) {
    // Indices print as stored, without OBJ's shift to one: corners (0, 0) and (2, 1) of material 1
    // give {material 1: 0/0 2/1}.
    out << "{material " << face.material << ":";
    for (const auto& [vertex, uv] : face.corners) out << " " << vertex << "/" << uv;
    return out << "}";
}

Faces FacesOf(const ObjDocument& document) {
    Faces faces;
    for (const ObjFace& face : document.faces) {
        FaceSpec wanted{face.material, {}};
        for (const ObjCorner& corner : face.corners) wanted.corners.emplace_back(corner.vertex, corner.uv);
        faces.push_back(wanted);
    }
    return faces;
}

void ExpectPositions(const std::vector<ObjPosition>& actual, const std::vector<ObjPosition>& expected) {
    // A size mismatch leaves this helper at once, so the loop can't index past the shorter vector.
    // The caller carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_EQ(Bits(actual[i].x), Bits(expected[i].x)) << actual[i].x;
        EXPECT_EQ(Bits(actual[i].y), Bits(expected[i].y)) << actual[i].y;
        EXPECT_EQ(Bits(actual[i].z), Bits(expected[i].z)) << actual[i].z;
    }
}

void ExpectUVs(const std::vector<ObjTextureCoordinate>& actual, const std::vector<ObjTextureCoordinate>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("texture coordinate " + std::to_string(i));
        EXPECT_EQ(Bits(actual[i].u), Bits(expected[i].u)) << actual[i].u;
        EXPECT_EQ(Bits(actual[i].v), Bits(expected[i].v)) << actual[i].v;
    }
}

void ExpectSameDocument(const ObjDocument& actual, const ObjDocument& expected) {
    ExpectPositions(actual.positions, expected.positions);
    ExpectUVs(actual.uvs, expected.uvs);
    EXPECT_EQ(FacesOf(actual), FacesOf(expected));
    EXPECT_EQ(actual.materials, expected.materials);
    EXPECT_EQ(actual.leadingDefaultMaterial, expected.leadingDefaultMaterial);
    EXPECT_EQ(actual.materialLibraries, expected.materialLibraries);
    EXPECT_EQ(actual.names, expected.names);
    EXPECT_EQ(actual.skipped, expected.skipped);
    EXPECT_EQ(actual.normals, expected.normals);
    EXPECT_EQ(actual.smoothingGroups, expected.smoothingGroups);
}

}  // namespace objtest
