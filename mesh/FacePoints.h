// The points that the subdivision makes of one source face, each coordinate
// as the 32-bit float that its 15-digit decimal text parses to.
#pragma once

#include <cstdint>
#include <vector>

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

class FacePoints {
public:
    // For a face of n > 0 corners: point 2c is corner c, point 2c + 1 the
    // midpoint of the edge from corner c to the next corner, point 2n the
    // centroid. Throws ERangeError for an index outside its array and
    // EConvertError for a coordinate that is not finite, naming the face.
    // The midpoints' x, y and z are left to ComputeMidpointPosition: most of
    // them are met as the midpoints of an earlier face's edges and never asked.
    void Compute(const CornerRecord* corners, int n, int32_t face, const SourceArrays& source);
    // Fills in x, y and z of the odd-numbered point p.
    void ComputeMidpointPosition(int p);

    int Count() const { return static_cast<int>(points_.size()); }
    const FacePoint& operator[](int position) const { return points_[position]; }

private:
    std::vector<FacePoint> points_;  // reused from face to face
};
