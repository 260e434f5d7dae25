// The points that the subdivision makes of one source face, each coordinate
// as the 32-bit float that its 15-digit decimal text parses to.
#pragma once

#include <cstdint>

#include "tsxapi/TsxRecords.h"

// The arrays of a source polyhedron that its corners index.
struct SourceArrays {
    const Vec3f* vertices = nullptr;
    int32_t vertexCount = 0;
    const UV2f* uvs = nullptr;  // none: every texture coordinate reads as (0, 0)
    int32_t uvCount = 0;
};

struct FacePoint {
    float x, y, z, u, v;
};

// For a face of n > 0 corners, fills points[0, 2n]: point 2c is corner c,
// point 2c + 1 the midpoint of the edge from corner c to the next corner,
// point 2n the centroid. Throws ERangeError for an index outside its array and
// EConvertError for a coordinate that is not finite, naming the face.
// Reads nothing but the face and the source, so faces may be done in any
// order and on any thread that computes under the extension's control word.
// Without midpointPositions the midpoints' x, y and z are left to
// ComputeMidpointPosition: most midpoints are met as those of an earlier
// face's edges, and a single thread need not work them out.
void ComputeFacePoints(const CornerRecord* corners, int n, int32_t face, const SourceArrays& source,
                       bool midpointPositions, FacePoint* points);
// Fills in x, y and z of the odd-numbered point p of a face of n corners.
void ComputeMidpointPosition(int n, int p, FacePoint* points);
