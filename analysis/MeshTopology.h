// The connectivity of a polygon mesh, as a report before a melt states it.
// An edge joins two different vertices that follow each other in a face (the
// last corner followed by the first), whichever way the faces run along it;
// the faces of an edge are the distinct faces that run along it, so a face
// that does so twice counts once. These are the edges that the border rule of
// --keep-borders goes by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "host/scene/MeshData.h"

struct BoundingBox {
    Vec3f min;
    Vec3f max;
};

struct MeshTopology {
    std::size_t vertices = 0;
    std::size_t faces = 0;
    std::map<std::size_t, std::size_t> facesByCorners;  // corner count: faces of that many
    std::size_t edges = 0;
    std::size_t borderEdges = 0;       // of exactly one face
    std::size_t nonManifoldEdges = 0;  // of three faces or more
    std::size_t isolatedVertices = 0;  // a corner of no face
    // The fewest and most edge neighbours of a vertex that some face uses;
    // none when no face has a corner.
    std::optional<std::int32_t> minValence;
    std::optional<std::int32_t> maxValence;
    // Of every vertex, isolated ones too; none without vertices.
    std::optional<BoundingBox> box;
};

// Every corner's vertex lies within mesh.positions (the readers check it).
MeshTopology AnalyseTopology(const vornhost::MeshData& mesh);
