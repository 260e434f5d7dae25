/*
 * Builds polyhedra for the host tests through the exported functions and reads their stored faces
 * back as plain index lists. The cube's vertices and faces feed HandOverPolyhedron, whose handle
 * can then go to StoredFaces or StoredAdjacency. Both return one list per face and one entry per
 * corner, so their results line up with each other and with the input.
 */
#include "tests/host/HostTestSupport.h"

namespace hosttest {

std::vector<Vec3f> CubeVertices() {
    std::vector<Vec3f> vertices;
    for (int i = 0; i < 8; ++i) {
        // For example, i = 5 has bits 0 and 2 set and gives (1, -1, 1).
        vertices.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f});
    }
    return vertices;
}

// In order, the sides at z = -1, z = 1, y = -1, y = 1, x = -1 and x = 1.
FaceList CubeFaces() { return {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}; }

tsxHandle HandOverPolyhedron(const std::vector<Vec3f>& vertices, const FaceList& faces, bool withUVs) {
    tsxHandle polyh = 0;
    tsxPolyhCreate(&polyh);

    // The spare element keeps the request above zero for an empty list; the count handed over
    // leaves it out.
    auto* vx = static_cast<Vec3f*>(tsxCalloc(static_cast<int>(vertices.size()) + 1, sizeof(Vec3f)));
    for (size_t i = 0; i < vertices.size(); ++i) vx[i] = vertices[i];
    tsxPolyhSetVxs(polyh, static_cast<int>(vertices.size()), vx);

    int cornerTotal = 0;
    for (const auto& face : faces) cornerTotal += static_cast<int>(face.size());
    if (withUVs) {
        auto* uvs = static_cast<UV2f*>(tsxCalloc(cornerTotal, sizeof(UV2f)));
        for (int k = 0; k < cornerTotal; ++k) uvs[k] = {static_cast<float>(k), static_cast<float>(-k)};
        tsxPolyhSetUVArray(polyh, cornerTotal, uvs);
    }

    auto** faceArray = static_cast<FaceRecord**>(tsxCalloc(static_cast<int>(faces.size()), sizeof(FaceRecord*)));
    // Runs on across faces, matching the uv array: the cube's second face starts at uv 4, which is
    // (4, -4).
    int corner = 0;
    for (size_t f = 0; f < faces.size(); ++f) {
        FaceRecord* face = tsxFaceAlloc();
        const int count = static_cast<int>(faces[f].size());
        // A face may have at most 32767 corners, or the count no longer fits.
        face->cornerCount = static_cast<int16_t>(count);
        face->corners = static_cast<CornerRecord*>(tsxCalloc(count + 1, sizeof(CornerRecord)));
        for (int c = 0; c < count; ++c, ++corner) {
            face->corners[c].vertexIndex = faces[f][static_cast<size_t>(c)];
            face->corners[c].uvIndex = withUVs ? corner : 0;
        }
        faceArray[f] = face;
    }
    tsxPolyhSetFaces(polyh, static_cast<int>(faces.size()), faceArray);
    return polyh;
}

FaceList StoredFaces(tsxHandle polyh) {
    FaceList faces;
    FaceRecord** array = tsxPolyhGetFaceptrArray(polyh);
    for (int f = 0; f < tsxPolyhGetNbrFaces(polyh); ++f) {
        auto& face = faces.emplace_back();
        for (int c = 0; c < array[f]->cornerCount; ++c) face.push_back(array[f]->corners[c].vertexIndex);
    }
    return faces;
}

// Entry [f][c] belongs to the corner that StoredFaces lists at [f][c].
FaceList StoredAdjacency(tsxHandle polyh) {
    FaceList adjacency;
    FaceRecord** faces = tsxPolyhGetFaceptrArray(polyh);
    for (int f = 0; f < tsxPolyhGetNbrFaces(polyh); ++f) {
        auto& face = adjacency.emplace_back();
        for (int c = 0; c < faces[f]->cornerCount; ++c) face.push_back(faces[f]->corners[c].adjacentFace);
    }
    return adjacency;
}

}  // namespace hosttest
