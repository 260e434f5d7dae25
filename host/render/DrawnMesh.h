// A polyhedron as the renderer reads it: every face's corners in one array,
// so that a view of millions of faces reads them without a vector per face,
// and reads them again into the same memory on the next redraw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/scene/MeshData.h"
#include "tsxapi/TsxRecords.h"

namespace vornrender {

struct DrawnMesh {
    std::vector<Vec3f> positions;
    std::vector<int32_t> cornerVertices;  // every face's corners in winding order
    std::vector<uint32_t> faceStarts;     // face f's corners start here; one more entry ends the last
    std::vector<uint16_t> faceMaterials;
    std::vector<std::string> materialNames;  // empty: every face counts as "Default"
    VertexTransform transform = vornhost::kIdentityTransform;

    size_t faceCount() const { return faceMaterials.size(); }
};

// Fill positions and faces from a polyhedron's arrays as the host API hands
// them out, keeping the memory of an earlier read; a null array counts as
// empty, a null face as one without corners. Materials and transform stay.
void ReadDrawnArrays(int vertexCount, const Vec3f* vertices, int faceCount, const FaceRecord* const* faces,
                     DrawnMesh& mesh);

// The same from plain mesh values.
void ReadDrawnMesh(const vornhost::MeshData& source, DrawnMesh& mesh);

}  // namespace vornrender
