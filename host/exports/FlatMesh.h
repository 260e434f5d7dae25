// A mesh laid out as the flat arrays that vornhostCreatePolyhedron takes, for
// host programs that reach the scene through the library's exports.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/exports/HostControl.h"
#include "host/scene/MeshData.h"

namespace vornhost {

// The flat view is built once, in the constructor, and handed out as a pointer. The numbers and
// material names are copied into this object's vectors, while the mesh name, positions and texture
// coordinates stay in the source mesh.
class FlatMesh {
public:
    explicit FlatMesh(const MeshData& mesh) {
        // Corners of all faces run on in one sequence. Faces of 3 and 4 corners give the counts 3,
        // 4 and seven corner entries, the second face starting at entry 3.
        for (const MeshFace& face : mesh.faces) {
            cornerCounts_.push_back(static_cast<int32_t>(face.corners.size()));
            faceMaterials_.push_back(face.material);
            for (const MeshCorner& corner : face.corners) {
                cornerVertices_.push_back(corner.vertex);
                cornerUVs_.push_back(corner.uv);
            }
        }
        for (const Material& source : mesh.materials) {
            vornhostMaterial& material = materials_.emplace_back();
            // One byte is kept for the terminator, so a 70-character name is cut to 63.
            const size_t length = std::min(source.name.size(), sizeof material.name - 1);
            source.name.copy(material.name, length);
            material.name[length] = '\0';
            material.color = source.color;
        }
        // Filled last, because a vector that still grows may move its storage and leave these
        // pointers dangling.
        view_ = {vornhostTypePolyhedron,
                 mesh.name.c_str(),
                 static_cast<int>(mesh.positions.size()),
                 mesh.positions.data(),
                 static_cast<int>(mesh.uvs.size()),
                 mesh.uvs.data(),
                 static_cast<int>(mesh.faces.size()),
                 cornerCounts_.data(),
                 cornerVertices_.data(),
                 cornerUVs_.data(),
                 faceMaterials_.data(),
                 static_cast<int>(materials_.size()),
                 materials_.data()};
    }
    // A copied view would still point into the arrays of the object it was copied from.
    FlatMesh(const FlatMesh&) = delete;
    FlatMesh& operator=(const FlatMesh&) = delete;

    // Points into the mesh given and into this object: valid while both live.
    const vornhostMesh* View() const { return &view_; }

private:
    std::vector<int32_t> cornerCounts_, cornerVertices_, cornerUVs_;
    std::vector<uint16_t> faceMaterials_;
    std::vector<vornhostMaterial> materials_;
    vornhostMesh view_{};
};

}  // namespace vornhost
