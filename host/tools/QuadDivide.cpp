/*
 * Splits each face into quads around its centroid, working on a copy of the mesh's point arrays
 * that only grows at the end, so the original indices stay valid. Two midpoint tables, one for
 * positions and one for texture coordinates, hand out the index of an edge's midpoint and create
 * the point on first request. Because the tables live for the whole run, neighbouring faces get
 * the same index.
 */
#include "host/tools/QuadDivide.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace vornhost {

namespace {

// Appends the midpoint of each undirected edge once, keyed by its two indices.
template <class Point>
class MidpointTable {
public:
    // Holds a reference, not a copy: the vector must outlive the table, and other code may append
    // to it between calls, as AddCentroid does.
    explicit MidpointTable(std::vector<Point>& points) : points_(points) {}

    int32_t Midpoint(int32_t a, int32_t b) {
        // The smaller index goes first, so neighbours that run along the edge in opposite
        // directions meet at one key: (5, 2) and (2, 5) both look up (2, 5).
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        // The current size is the index the new point will get if it is appended; for a known edge
        // try_emplace leaves the stored index alone.
        const auto [found, added] = index_.try_emplace(key, static_cast<int32_t>(points_.size()));
        if (added) points_.push_back(Average({points_[static_cast<size_t>(a)], points_[static_cast<size_t>(b)]}));
        return found->second;
    }

    static Point Average(const std::vector<Point>& points);

private:
    std::vector<Point>& points_;
    std::map<std::pair<int32_t, int32_t>, int32_t> index_;
};

template <>
Vec3f MidpointTable<Vec3f>::Average(const std::vector<Vec3f>& points) {
    // Sums in long double and rounds to float once per coordinate, at the end.
    long double x = 0, y = 0, z = 0;
    for (const Vec3f& p : points) {
        x += p.x;
        y += p.y;
        z += p.z;
    }
    const auto n = static_cast<long double>(points.size());
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)};
}

template <>
UV2f MidpointTable<UV2f>::Average(const std::vector<UV2f>& points) {
    long double u = 0, v = 0;
    for (const UV2f& p : points) {
        u += p.u;
        v += p.v;
    }
    const auto n = static_cast<long double>(points.size());
    return {static_cast<float>(u / n), static_cast<float>(v / n)};
}

template <class Point>
int32_t AddCentroid(std::vector<Point>& points, const std::vector<int32_t>& corners) {
    std::vector<Point> members;
    for (int32_t index : corners) members.push_back(points[static_cast<size_t>(index)]);
    points.push_back(MidpointTable<Point>::Average(members));
    return static_cast<int32_t>(points.size() - 1);
}

void CheckIndex(int32_t index, size_t size, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= size) {
        throw std::invalid_argument(std::string("a corner's ") + what + " index lies outside the mesh");
    }
}

}  // namespace

MeshData QuadDivide(const MeshData& mesh) {
    MeshData result;
    result.name = mesh.name;
    result.materials = mesh.materials;
    result.transform = mesh.transform;
    result.axes = mesh.axes;
    result.positions = mesh.positions;
    result.uvs = mesh.uvs;
    const bool withUVs = !mesh.uvs.empty();
    const size_t vertexCount = mesh.positions.size();
    const size_t uvCount = mesh.uvs.size();
    MidpointTable<Vec3f> vertexMidpoints(result.positions);
    MidpointTable<UV2f> uvMidpoints(result.uvs);

    std::vector<int32_t> vertices, uvs;
    for (const MeshFace& face : mesh.faces) {
        const size_t n = face.corners.size();
        if (n < 3) continue;
        vertices.clear();
        uvs.clear();
        for (const MeshCorner& corner : face.corners) {
            // Checked against the source mesh's count, not the grown array, so a bad index cannot
            // pass by hitting a point appended for an earlier face.
            CheckIndex(corner.vertex, vertexCount, "vertex");
            vertices.push_back(corner.vertex);
            if (!withUVs) continue;
            CheckIndex(corner.uv, uvCount, "texture-coordinate");
            uvs.push_back(corner.uv);
        }
        // Midpoint i lies on the edge from corner i to corner i + 1.
        std::vector<MeshCorner> midpoints(n);
        for (size_t i = 0; i < n; ++i) {
            const size_t next = (i + 1) % n;
            midpoints[i].vertex = vertexMidpoints.Midpoint(vertices[i], vertices[next]);
            if (withUVs) midpoints[i].uv = uvMidpoints.Midpoint(uvs[i], uvs[next]);
        }
        // For a mesh of one quad with vertices 0 to 3, the midpoints have become 4 to 7 and the
        // centroid becomes 8.
        MeshCorner centre{AddCentroid(result.positions, vertices), withUVs ? AddCentroid(result.uvs, uvs) : 0};
        for (size_t i = 0; i < n; ++i) {
            MeshFace& quad = result.faces.emplace_back();
            quad.material = face.material;
            const MeshCorner corner{vertices[i], withUVs ? uvs[i] : 0};
            // Adding n before the modulo keeps the index from going below zero: for i = 0 and n =
            // 4 it picks midpoint 3, on the edge that arrives at corner 0.
            quad.corners = {corner, midpoints[i], centre, midpoints[(i + n - 1) % n]};
        }
    }
    return result;
}

}  // namespace vornhost
