/*
 * Compares a table of each vertex's first corner with a plain scan of the faces in order, then
 * feeds it broken faces. Find must give the lowest face holding the vertex and the first corner
 * there, or -1 for a vertex in no face, and Build must throw ERangeError on a face it cannot read.
 */
#include "mesh/FirstCornerTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/MeshErrors.h"
#include "tests/mesh/OwnFaces.h"

namespace {

using Faces = OwnFaces;

TEST(FirstCornerTableTest, GivesTheStartOfAScanFromFaceZero) {
    Faces faces({{3, 1, 3}, {}, {0, 1, 2}, {2, 0, 4}, {5}});
    FirstCornerTable table;
    table.Build(faces.data(), faces.count(), 7);
    for (int32_t v = 0; v < 7; ++v) {
        FaceCorner scan{-1, -1};
        for (int32_t f = 0; f < faces.count() && scan.face < 0; ++f) {
            const int corner = FirstCornerOf(faces.data()[f], v);
            if (corner >= 0) scan = {f, corner};
        }
        EXPECT_EQ(table.Find(v).face, scan.face) << v;
        EXPECT_EQ(table.Find(v).corner, scan.corner) << v;
    }
    EXPECT_EQ(table.Find(3).corner, 0) << "the first of two corners";
    EXPECT_EQ(table.Find(6).face, -1) << "in no face";
}

TEST(FirstCornerTableTest, RefusesBrokenFacesNamingThem) {
    FirstCornerTable table;
    Faces outside({{0, 1}, {1, 2, 3}});
    try {
        table.Build(outside.data(), outside.count(), 3);
        ADD_FAILURE();
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message(), "Face 1, corner 2: vertex index 3 lies outside the polyhedron's 3 vertices");
    }
    Faces missing({{0, 1}, {1, 2}});
    // First only the corner array is missing, then the whole face record; each must be refused.
    missing[1].corners = nullptr;
    EXPECT_THROW(table.Build(missing.data(), missing.count(), 3), ERangeError);
    missing.data()[1] = nullptr;
    EXPECT_THROW(table.Build(missing.data(), missing.count(), 3), ERangeError);
}

}  // namespace
