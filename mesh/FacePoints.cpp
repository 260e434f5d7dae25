/*
 * Works out one face's points in three steps. The first loop checks each corner before storing it
 * and adds it to running sums; the second makes the midpoints from the stored corners, so it
 * cannot run earlier; the centroid comes last, from the sums alone. Midpoint positions may be left
 * out and filled in later from the same point array by ComputeMidpointPosition.
 */
#include "mesh/FacePoints.h"

#include <cmath>

#include "mesh/DecimalText.h"
#include "mesh/MeshErrors.h"

namespace {

constexpr char kAxes[5] = {'x', 'y', 'z', 'u', 'v'};

// Running sums of the corners' values, each stored as a 32-bit float.
struct Sums {
    float value[5] = {0, 0, 0, 0, 0};

    // Rounds to a float after each corner, so corner order can matter: under round-to-nearest,
    // 16777216 + 1 + 1 stays 16777216.
    void Add(const float (&corner)[5]) {
        for (int k = 0; k < 5; ++k) value[k] = static_cast<float>(static_cast<long double>(value[k]) + corner[k]);
    }
};

// The centroid's coordinate from the corners' sum. A mean that is a float
// keeps its value through the text; of a quad, dividing by 4 is exact.
float CentroidViaDecimalText(float sum, int n) {
    const long double mean = n == 4 ? static_cast<long double>(sum) * 0.25L : static_cast<long double>(sum) / n;
    const float nearest = static_cast<float>(mean);
    // For a triangle, a sum of 3 gives exactly 1 and skips the text; a sum of 1 gives a third,
    // which no float holds, and goes through it.
    return static_cast<long double>(nearest) == mean ? nearest : FloatViaDecimalText(mean);
}

}  // namespace

void ComputeFacePoints(const CornerRecord* corners, int n, int32_t face, const SourceArrays& source,
                       bool midpointPositions, FacePoint* points) {
    Sums sums;
    for (int c = 0; c < n; ++c) {
        const int32_t i = corners[c].vertexIndex;
        if (i < 0 || i >= source.vertexCount) ThrowVertexOutOfRange(face, c, i, source.vertexCount);
        UV2f uv{0, 0};
        if (source.uvs != nullptr) {
            const int32_t t = corners[c].uvIndex;
            if (t < 0 || t >= source.uvCount) ThrowUVOutOfRange(face, c, t, source.uvCount);
            uv = source.uvs[t];
        }
        const Vec3f& p = source.vertices[i];
        const float values[5] = {p.x, p.y, p.z, uv.u, uv.v};
        // A finite float's text parses back to the float itself.
        for (int k = 0; k < 5; ++k) {
            if (!std::isfinite(values[k])) {
                if (k < 3) ThrowCornerNotFinite(face, c, "vertex", i, kAxes[k], values[k]);
                ThrowCornerNotFinite(face, c, "texture coordinate", corners[c].uvIndex, kAxes[k], values[k]);
            }
        }
        points[2 * c] = {values[0], values[1], values[2], values[3], values[4]};
        sums.Add(values);
    }
    for (int c = 0; c < n; ++c) {
        const FacePoint& a = points[2 * c];
        // The last corner pairs with corner 0: for n = 4 and c = 3, slot 2 * (c + 1) = 8 is the
        // centroid's.
        const FacePoint& b = points[c + 1 == n ? 0 : 2 * (c + 1)];
        FacePoint& midpoint = points[2 * c + 1];
        if (midpointPositions) ComputeMidpointPosition(n, 2 * c + 1, points);
        midpoint.u = MidpointViaDecimalText(a.u, b.u);
        midpoint.v = MidpointViaDecimalText(a.v, b.v);
    }
    float centroid[5];
    for (int k = 0; k < 5; ++k) {
        // Finite corners can still overflow the sum: two values of 3e38 add up to more than a
        // float holds.
        if (!std::isfinite(sums.value[k])) ThrowCentroidNotFinite(face, kAxes[k], sums.value[k]);
        centroid[k] = CentroidViaDecimalText(sums.value[k], n);
    }
    points[2 * n] = {centroid[0], centroid[1], centroid[2], centroid[3], centroid[4]};
}

// Needs p odd and both neighbouring corners already stored; u and v stay as they are.
void ComputeMidpointPosition(int n, int p, FacePoint* points) {
    const FacePoint& a = points[p - 1];
    const FacePoint& b = points[p + 1 == 2 * n ? 0 : p + 1];
    FacePoint& midpoint = points[p];
    midpoint.x = MidpointViaDecimalText(a.x, b.x);
    midpoint.y = MidpointViaDecimalText(a.y, b.y);
    midpoint.z = MidpointViaDecimalText(a.z, b.z);
}
