/*
 * Moves a mesh between vectors and host-allocated records. Building copies each array into its own
 * block and hands it to the polyhedron, which owns it from then on; faces are built last, one
 * record and one corner array each. Reading goes the other way and leaves the source as it was.
 * Sizes are checked before they are narrowed to the records' smaller integer types.
 */
#include "host/scene/MeshTransfer.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "host/scene/HostAllocator.h"

namespace vornhost {

namespace {

template <class T>
T* CopyToHost(const std::vector<T>& values) {
    auto* array = static_cast<T*>(Allocate(sizeof(T) * values.size()));
    if (array == nullptr) throw std::bad_alloc();
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty()) std::memcpy(array, values.data(), sizeof(T) * values.size());
    return array;
}

int CountOf(size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) throw std::invalid_argument("mesh too large");
    return static_cast<int>(size);
}

FaceRecord* BuildFace(const MeshFace& source) {
    if (source.corners.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        throw std::invalid_argument("a face has more than 32767 corners");
    }
    FaceRecord* face = AllocateFace();
    if (face == nullptr) throw std::bad_alloc();
    face->materialIndex = source.material;
    if (source.corners.empty()) return face;
    face->corners = static_cast<CornerRecord*>(AllocateZeroed(source.corners.size(), sizeof(CornerRecord)));
    // No array holds this face yet, so it must be released here before the throw.
    if (face->corners == nullptr) {
        ReleaseFace(face);
        throw std::bad_alloc();
    }
    face->cornerCount = static_cast<int16_t>(source.corners.size());
    for (size_t c = 0; c < source.corners.size(); ++c) {
        face->corners[c].vertexIndex = source.corners[c].vertex;
        face->corners[c].uvIndex = source.corners[c].uv;
    }
    return face;
}

}  // namespace

std::unique_ptr<Polyhedron> BuildPolyhedron(const MeshData& mesh) {
    auto polyhedron = std::make_unique<Polyhedron>();
    polyhedron->transform = mesh.transform;
    polyhedron->SetMaterials(mesh.materials);
    polyhedron->TakeVertices(CountOf(mesh.positions.size()), CopyToHost(mesh.positions));
    if (!mesh.uvs.empty()) polyhedron->TakeUVs(CountOf(mesh.uvs.size()), CopyToHost(mesh.uvs));

    const int faceCount = CountOf(mesh.faces.size());
    // Zeroed because TakeFaces reads every entry and follows those that are not null, before any
    // face is built.
    auto** faces = static_cast<FaceRecord**>(AllocateZeroed(mesh.faces.size(), sizeof(FaceRecord*)));
    if (faces == nullptr) throw std::bad_alloc();
    // Owned from here on, so a failure below frees the faces built so far.
    polyhedron->TakeFaces(faceCount, faces);
    // TakeFaces kept this same block, so writing through the local pointer fills the polyhedron's
    // own array.
    for (int f = 0; f < faceCount; ++f) faces[f] = BuildFace(mesh.faces[static_cast<size_t>(f)]);
    return polyhedron;
}

void ReadMeshArrays(int vertexCount, const Vec3f* vertices, int uvCount, const UV2f* uvs, int faceCount,
                    const FaceRecord* const* faces, MeshData& mesh) {
    mesh.positions.assign(vertices, vertices + (vertices == nullptr ? 0 : vertexCount));
    mesh.uvs.assign(uvs, uvs + (uvs == nullptr ? 0 : uvCount));
    mesh.faces.clear();
    if (faces == nullptr) return;
    mesh.faces.reserve(static_cast<size_t>(faceCount));
    for (int f = 0; f < faceCount; ++f) {
        // Added before the null check, so that face f of the mesh stays record f: with record 1 of
        // 3 null, faces[1] is left without corners and faces[2] keeps its place.
        MeshFace& face = mesh.faces.emplace_back();
        const FaceRecord* record = faces[f];
        if (record == nullptr) continue;
        face.material = record->materialIndex;
        for (int c = 0; c < record->cornerCount; ++c) {
            face.corners.push_back({record->corners[c].vertexIndex, record->corners[c].uvIndex});
        }
    }
}

void ReadPolyhedron(const Polyhedron& polyhedron, MeshData& mesh) {
    // Uses faceRecords() because faces() would mark the records as handed out and drop what the
    // polyhedron knows of their adjacency.
    ReadMeshArrays(polyhedron.vertexCount(), polyhedron.vertices(), polyhedron.uvCount(), polyhedron.uvs(),
                   polyhedron.faceCount(), polyhedron.faceRecords(), mesh);
    mesh.materials = polyhedron.materials();
    mesh.transform = polyhedron.transform;
}

}  // namespace vornhost
