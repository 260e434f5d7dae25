/*
 * Converts meshes in both directions by walking each array in its own order, so position, uv and
 * material indices mean the same entry on either side and need no remapping. Toward OBJ the work
 * is split: chunks copy the coordinates by index, while the calling thread builds the faces and
 * material names. The two sides write different members of the one document, so they need no lock.
 */
#include "host/objmesh/ObjMesh.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "parallel/WorkerPool.h"

namespace vornhost {

MeshData MeshFromObj(const ObjDocument& document) {
    MeshData mesh;
    mesh.positions.reserve(document.positions.size());
    for (const ObjPosition& p : document.positions) mesh.positions.push_back({p.x, p.y, p.z});
    mesh.uvs.reserve(document.uvs.size());
    for (const ObjTextureCoordinate& t : document.uvs) mesh.uvs.push_back({t.u, t.v});
    mesh.faces.reserve(document.faces.size());
    for (const ObjFace& source : document.faces) {
        MeshFace& face = mesh.faces.emplace_back();
        face.material = source.material;
        face.corners.reserve(source.corners.size());
        for (const ObjCorner& corner : source.corners) face.corners.push_back({corner.vertex, corner.uv});
    }
    for (const std::string& name : document.materials) {
        Material& material = mesh.materials.emplace_back();
        material.name = name;
    }
    return mesh;
}

ObjDocument ObjFromMesh(const MeshData& mesh, std::vector<std::string> materialLibraries, WorkerPool* workers) {
    ObjDocument document;
    document.materialLibraries = std::move(materialLibraries);
    // Sized before any chunk runs: the chunks assign to existing elements, and growing a vector
    // from several threads would be a data race.
    document.positions.resize(mesh.positions.size());
    document.uvs.resize(mesh.uvs.size());
    // The workers copy the coordinates while this thread builds the faces:
    // their corner lists come from its heap, which keeps the run's freed
    // memory, where the workers' own heaps would take fresh pages.
    const auto coordinates = static_cast<std::int64_t>(std::max(mesh.positions.size(), mesh.uvs.size()));
    // The longer array decides the count, which is at least 1 so that the copy is still handed out
    // without a pool.
    const std::int64_t chunks =
        workers == nullptr ? 1 : std::max<std::int64_t>(1, ChunkCountFor(*workers, coordinates, 1 << 16));
    const std::function<void(std::int64_t)> copy = [&](std::int64_t chunk) {
        // Each array is cut by its own length into the same number of chunks, so one chunk number
        // covers a share of the positions and a share of the uvs.
        const auto rangeOf = [&](std::size_t count) {
            const ChunkRange range = RangeOfChunk(static_cast<std::int64_t>(count), chunks, chunk);
            return std::pair{static_cast<std::size_t>(range.begin), static_cast<std::size_t>(range.end)};
        };
        const auto [firstPosition, endPosition] = rangeOf(mesh.positions.size());
        for (std::size_t i = firstPosition; i < endPosition; ++i) {
            const Vec3f& p = mesh.positions[i];
            document.positions[i] = {p.x, p.y, p.z};
        }
        const auto [firstUV, endUV] = rangeOf(mesh.uvs.size());
        for (std::size_t i = firstUV; i < endUV; ++i) document.uvs[i] = {mesh.uvs[i].u, mesh.uvs[i].v};
    };
    // Both callbacks hold references to locals, so they must be finished before the document is
    // returned.
    ForEachChunkBeside(workers, chunks, copy, [&] {
        document.faces.reserve(mesh.faces.size());
        for (const MeshFace& source : mesh.faces) {
            ObjFace& face = document.faces.emplace_back();
            face.material = source.material;
            face.corners.reserve(source.corners.size());
            for (const MeshCorner& corner : source.corners) face.corners.push_back({corner.vertex, corner.uv});
        }
        for (const Material& material : mesh.materials) document.materials.push_back(material.name);
    });
    return document;
}

}  // namespace vornhost
