// A face's points against their definition by the text round trip: every
// midpoint and centroid coordinate is the float that the 15-digit text of
// the extended-precision mean parses to.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "mesh/DecimalText.h"
#include "mesh/FacePoints.h"

namespace {

using Random = std::mt19937_64;

#ifdef _WIN32
constexpr int kFaces = 8000;  // writing the text is slow under Wine
#else
constexpr int kFaces = 40000;
#endif

// Coordinates of the kinds that decide different paths: model-sized values,
// neighbours a few float steps apart (midpoints exactly halfway between two
// floats), values of every binade, and tiny ones whose quarter is subnormal.
float Coordinate(Random& random, int kind, float near) {
    switch (kind) {
        case 0: return std::uniform_real_distribution<float>(-3000.0f, 3000.0f)(random);
        case 1: {
            // Raising the bit pattern by 0 to 6 moves up to six float steps away from zero, so two
            // such values are at most six steps apart. Within a binade, two that are an odd number
            // of steps apart have their mean exactly between two floats.
            const auto bits = std::bit_cast<std::uint32_t>(near);
            return std::bit_cast<float>(bits + static_cast<std::uint32_t>(random() % 7));
        }
        case 2: {
            // The modulus keeps the exponent field at 253 or less, so infinity and NaN cannot
            // occur and the magnitude stays below 2^127; the second draw sets the sign bit. Two
            // such values still add to a finite float, but the sum of a whole face may overflow.
            const auto bits = static_cast<std::uint32_t>(random() % 0x7F000000u | (random() & 1) << 31);
            return std::bit_cast<float>(bits);
        }
        default: {
            // The exponent field is 0, 1 or 2, so magnitudes stay below 2^-124, zero and
            // subnormals included, and a quarter of one falls below 2^-126, the smallest normal
            // float.
            const auto bits = static_cast<std::uint32_t>(random() % 0x01800000u | (random() & 1) << 31);
            return std::bit_cast<float>(bits);
        }
    }
}

struct Face {
    std::vector<Vec3f> vertices;
    std::vector<UV2f> uvs;
    std::vector<CornerRecord> corners;
};

Face RandomFace(Random& random) {
    Face face;
    // From 1 to 6 corners; the midpoint of a one-corner face joins the corner to itself.
    const int n = 1 + static_cast<int>(random() % 6);
    const int kind = static_cast<int>(random() % 4);
    const float base = Coordinate(random, 0, 0);
    // One kind and one base serve the whole face, so with kind 1 both ends of an edge are close
    // neighbours.
    const auto coordinate = [&] { return Coordinate(random, kind, base); };
    for (int c = 0; c < n; ++c) {
        face.vertices.push_back({coordinate(), coordinate(), coordinate()});
        face.uvs.push_back({coordinate(), coordinate()});
        CornerRecord& corner = face.corners.emplace_back();
        corner.vertexIndex = c;
        corner.uvIndex = c;
    }
    return face;
}

float ViaText(long double value) { return FloatViaDecimalTextExact(value); }

// Comparing bits tells -0 from +0, which == treats as equal.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST(FacePoints, EveryPointIsTheTextOfItsExtendedMean) {
    Random random(17);
    long mismatches = 0;
    for (int trial = 0; trial < kFaces; ++trial) {
        const Face face = RandomFace(random);
        const int n = static_cast<int>(face.corners.size());
        const SourceArrays source{face.vertices.data(), n, face.uvs.data(), n};

        // The corners' running sums, each stored as a float.
        float sums[5] = {0, 0, 0, 0, 0};
        bool finite = true;
        for (int c = 0; c < n; ++c) {
            const float values[5] = {face.vertices[c].x, face.vertices[c].y, face.vertices[c].z, face.uvs[c].u,
                                     face.uvs[c].v};
            for (int k = 0; k < 5; ++k) {
                // Each sum is rounded back to float before the next corner is added, so the
                // expected centroid depends on the corner order; keeping the sum in extended
                // precision could give other bits.
                sums[k] = static_cast<float>(static_cast<long double>(sums[k]) + values[k]);
                finite = finite && std::isfinite(sums[k]);
            }
        }
        if (!finite) continue;  // the centroid's error, tested with the melt's errors

        for (const bool midpointPositions : {true, false}) {
            // Corner c sits at index 2c, the midpoint after it at 2c + 1, and the centroid last,
            // at 2n.
            std::vector<FacePoint> points(2 * n + 1);
            ComputeFacePoints(face.corners.data(), n, 0, source, midpointPositions, points.data());
            // With the flag off, the midpoint positions come from this separate call, one per
            // edge, and must have the same bits as those made in one go.
            for (int c = 0; c < n && !midpointPositions; ++c) ComputeMidpointPosition(n, 2 * c + 1, points.data());

            for (int c = 0; c < n; ++c) {
                const FacePoint& a = points[2 * c];
                const FacePoint& b = points[2 * ((c + 1) % n)];
                const FacePoint& m = points[2 * c + 1];
                const float pairs[5][3] = {
                    {a.x, b.x, m.x}, {a.y, b.y, m.y}, {a.z, b.z, m.z}, {a.u, b.u, m.u}, {a.v, b.v, m.v}};
                for (const auto& pair : pairs) {
                    const long double mean = (static_cast<long double>(pair[0]) + pair[1]) * 0.5L;
                    // The count goes up for each mismatch but only the first ten are printed, so
                    // the final check sees them all without flooding the log.
                    if (!SameBits(pair[2], ViaText(mean)) && ++mismatches <= 10) {
                        ADD_FAILURE() << std::hexfloat << "midpoint of " << pair[0] << " and " << pair[1] << ": "
                                      << pair[2] << ", text " << ViaText(mean);
                    }
                }
            }
            const FacePoint& centroid = points[2 * n];
            const float got[5] = {centroid.x, centroid.y, centroid.z, centroid.u, centroid.v};
            for (int k = 0; k < 5; ++k) {
                const float expected = ViaText(static_cast<long double>(sums[k]) / n);
                if (!SameBits(got[k], expected) && ++mismatches <= 10) {
                    ADD_FAILURE() << std::hexfloat << "centroid of " << n << " corners summing to " << sums[k] << ": "
                                  << got[k] << ", text " << expected;
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
