// Shared set-up for tests of the replacement host: a fresh CurrentHost() per test,
// and polyhedra built the way an extension builds them (host memory, handed over).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/exports/HostExports.h"
#include "host/scene/Host.h"

namespace hosttest {

using FaceList = std::vector<std::vector<int>>;

// The cube of corners (+-1, +-1, +-1): vertex i has x from bit 0, y from bit 1
// and z from bit 2 of i; six outward-wound quads.
std::vector<Vec3f> CubeVertices();
FaceList CubeFaces();

// Allocates every array with tsxCalloc and every face with tsxFaceAlloc and hands
// them to a new polyhedron (not in the scene). Corner k of the whole mesh gets
// texture coordinate k, at (k, -k), when withUVs is set.
tsxHandle HandOverPolyhedron(const std::vector<Vec3f>& vertices, const FaceList& faces, bool withUVs = true);

// The faces' vertex indices as stored, for comparing one polyhedron with another.
FaceList StoredFaces(tsxHandle polyh);
// Each corner's adjacent face as stored.
FaceList StoredAdjacency(tsxHandle polyh);

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { vornhost::CurrentHost().Reset(); }
    void TearDown() override { vornhost::CurrentHost().Reset(); }
    vornhost::Host& host() { return vornhost::CurrentHost(); }
};

}  // namespace hosttest
