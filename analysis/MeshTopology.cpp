/*
 * Derives a mesh's edge, border and valence figures by sorting instead of keeping an edge map.
 * SidesOf writes one (edge, face) pair for each side, AnalyseTopology sorts them and walks each
 * run of equal edges once, and the run's distinct faces decide what kind of edge it is. The
 * valences gathered on that walk are then reduced to a minimum and maximum over the vertices that
 * faces use.
 */
#include "analysis/MeshTopology.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace {

// Every side of a face that is an edge: the edge, lower vertex in the high
// half, and the face.
std::vector<std::pair<std::uint64_t, std::uint32_t>> SidesOf(const vornhost::MeshData& mesh) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sides;
    std::size_t corners = 0;
    for (const vornhost::MeshFace& face : mesh.faces) corners += face.corners.size();
    // An upper bound: a face has as many sides as corners, less those skipped below.
    sides.reserve(corners);
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::vector<vornhost::MeshCorner>& corners = mesh.faces[f].corners;
        for (std::size_t c = 0; c < corners.size(); ++c) {
            const auto a = static_cast<std::uint32_t>(corners[c].vertex);
            // The last corner pairs with the first, which closes the face.
            const auto b = static_cast<std::uint32_t>(corners[c + 1 == corners.size() ? 0 : c + 1].vertex);
            // A repeated vertex, or a face of one corner, gives a side of no length, which is no
            // edge.
            if (a == b) continue;
            // Both directions give one key: 7 to 3 and 3 to 7 each become 3 << 32 | 7.
            const std::uint64_t edge = a < b ? (std::uint64_t{a} << 32 | b) : (std::uint64_t{b} << 32 | a);
            sides.emplace_back(edge, static_cast<std::uint32_t>(f));
        }
    }
    return sides;
}

std::optional<BoundingBox> BoxOf(const std::vector<Vec3f>& positions) {
    if (positions.empty()) return std::nullopt;
    // Starting from a real point rather than from zero keeps the origin out of the box.
    BoundingBox box{positions.front(), positions.front()};
    for (const Vec3f& p : positions) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

}  // namespace

MeshTopology AnalyseTopology(const vornhost::MeshData& mesh) {
    MeshTopology topology;
    topology.vertices = mesh.positions.size();
    topology.faces = mesh.faces.size();
    topology.box = BoxOf(mesh.positions);

    std::vector<std::uint8_t> used(mesh.positions.size(), 0);
    for (const vornhost::MeshFace& face : mesh.faces) {
        // A face without corners is counted too, under 0.
        ++topology.facesByCorners[face.corners.size()];
        for (const vornhost::MeshCorner& corner : face.corners) {
            assert(corner.vertex >= 0 && static_cast<std::size_t>(corner.vertex) < used.size());
            used[static_cast<std::size_t>(corner.vertex)] = 1;
        }
    }

    // Sorted, the sides of one edge lie together, each face's in a run.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sides = SidesOf(mesh);
    std::sort(sides.begin(), sides.end());
    std::vector<std::int32_t> valence(mesh.positions.size(), 0);
    for (std::size_t i = 0; i < sides.size();) {
        const std::uint64_t edge = sides[i].first;
        std::size_t faces = 1;
        std::size_t j = i + 1;
        for (; j < sides.size() && sides[j].first == edge; ++j) {
            // The faces within a run are sorted, so a change of face is a new one: faces 4, 4, 9
            // count as two.
            if (sides[j].second != sides[j - 1].second) ++faces;
        }
        ++topology.edges;
        if (faces == 1) ++topology.borderEdges;
        if (faces >= 3) ++topology.nonManifoldEdges;
        // Each edge passes here once, however many faces share it, so this counts distinct
        // neighbours and not sides.
        ++valence[edge >> 32];
        ++valence[edge & 0xFFFFFFFFu];
        i = j;
    }

    for (std::size_t v = 0; v < used.size(); ++v) {
        if (!used[v]) {
            ++topology.isolatedVertices;
            continue;
        }
        // value_or lets the first used vertex set the start. A used vertex can have valence 0, if
        // its faces give it no edge.
        topology.minValence = std::min(topology.minValence.value_or(valence[v]), valence[v]);
        topology.maxValence = std::max(topology.maxValence.value_or(valence[v]), valence[v]);
    }
    return topology;
}
