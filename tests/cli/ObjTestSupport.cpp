/*
 * Reduces a mesh to plain lists that gtest can compare and print, and checks coordinate arrays
 * against expected ones. The face and material lists keep the mesh's own order, so the same faces
 * in another order count as different. Coordinates go through their 32-bit patterns instead of
 * float comparison, which leaves no tolerance for rounding.
 */
#include "ObjTestSupport.h"

#include <bit>
#include <cstdint>

namespace objtest {

namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

std::ostream& operator<<(std::ostream& out, const FaceSpec& face) {
    out << "{material " << face.material << ":";
    // Corners print as vertex/uv, so a triangle in material 1 might read {material 1: 0/2 1/1
    // 2/0}.
    for (const auto& [vertex, uv] : face.corners) out << " " << vertex << "/" << uv;
    return out << "}";
}

Faces FacesOf(const vornhost::MeshData& mesh) {
    Faces faces;
    for (const vornhost::MeshFace& face : mesh.faces) {
        FaceSpec wanted{face.material, {}};
        for (const vornhost::MeshCorner& corner : face.corners) wanted.corners.emplace_back(corner.vertex, corner.uv);
        faces.push_back(wanted);
    }
    return faces;
}

std::vector<std::string> MaterialNames(const vornhost::MeshData& mesh) {
    std::vector<std::string> names;
    for (const vornhost::Material& material : mesh.materials) names.push_back(material.name);
    return names;
}

void ExpectPositions(const std::vector<Vec3f>& actual, const std::vector<Vec3f>& expected) {
    // A fatal failure returns from this helper only, before expected[i] could run past its end;
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        // The macro prints the patterns as integers, so the float is appended to keep a failure
        // readable.
        EXPECT_EQ(Bits(actual[i].x), Bits(expected[i].x)) << actual[i].x;
        EXPECT_EQ(Bits(actual[i].y), Bits(expected[i].y)) << actual[i].y;
        EXPECT_EQ(Bits(actual[i].z), Bits(expected[i].z)) << actual[i].z;
    }
}

void ExpectUVs(const std::vector<UV2f>& actual, const std::vector<UV2f>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("texture coordinate " + std::to_string(i));
        EXPECT_EQ(Bits(actual[i].u), Bits(expected[i].u)) << actual[i].u;
        EXPECT_EQ(Bits(actual[i].v), Bits(expected[i].v)) << actual[i].v;
    }
}

}  // namespace objtest
