// The geometry of one polyhedron in the host's record layouts, with the memory it
// owns: the vertex, texture-coordinate and face pointer arrays, and the faces and
// corner arrays that the face array reaches. All of it comes from HostAllocator
// and goes back there when it is replaced, cleared or destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/scene/FaceFingerprint.h"
#include "host/scene/Material.h"
#include "tsxapi/TsxRecords.h"

class WorkerPool;

namespace vornhost {

inline constexpr VertexTransform kIdentityTransform{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};

class Polyhedron {
public:
    Polyhedron() = default;
    ~Polyhedron();
    Polyhedron(const Polyhedron&) = delete;
    Polyhedron& operator=(const Polyhedron&) = delete;

    // A deep copy: every array, face and corner array newly allocated.
    // Throws std::bad_alloc when memory runs out. workers (may be null) share
    // the copying of the face records.
    std::unique_ptr<Polyhedron> Clone(WorkerPool* workers = nullptr) const;

    int vertexCount() const { return vertexCount_; }
    Vec3f* vertices() const { return vertices_; }
    int uvCount() const { return uvCount_; }
    UV2f* uvs() const { return uvs_; }  // null when there is no texture-coordinate array
    int faceCount() const { return faceCount_; }
    // Hands the face records out: from now on anyone may write them, so the
    // host no longer trusts what it knows of their adjacency.
    FaceRecord** faces() const;
    // The records for reading inside the host, without handing them out. Their
    // adjacentFace fields may hold what ComputeFaceAdjacency will report.
    const FaceRecord* const* faceRecords() const { return faces_; }

    // Each takes ownership of the array (a negative count, or a null array,
    // counts as 0) and releases the array it replaces, unless it is the same block.
    void TakeVertices(int count, Vec3f* vertices);
    void TakeUVs(int count, UV2f* uvs);
    // Faces must come from AllocateFace. Faces of the old array that the new one
    // no longer holds are released with their corner arrays.
    void TakeFaces(int count, FaceRecord** faces);

    // Releases all geometry and empties the material table; the transform stays.
    void Clear();

    // Skips the sort when the records hold the adjacency already: known so
    // while they were never handed out since, or hashing as records that held
    // it did. Carries the result over to the latest copy while that copy's
    // records are still the host's alone. Records not handed out cannot change
    // unseen, so a topology change marked for them changes nothing.
    // workers (may be null) share the computation. True when it sorted.
    bool ComputeFaceAdjacency(WorkerPool* workers = nullptr);

    const std::vector<Material>& materials() const { return materials_; }
    void SetMaterials(std::vector<Material> materials);
    // The material of number index, or the default material outside the table.
    const Material& MaterialAt(int index) const;
    // Ensures a table with at least the default material and moves every face
    // whose index lies outside it to material 0.
    void InitializeMaterials();
    // Gives the face an equal material of the table, appending one when there is
    // none. False for a face outside the array or a full table. Constant time:
    // a subdivision paints every face, and a table may hold 65536 materials.
    bool PaintFace(int face, const Material& material);

    VertexTransform transform = kIdentityTransform;

private:
    // What the records' adjacentFace fields hold, as far as the host knows
    // without reading them; trusted only while the records are not handed out.
    enum class KnownAdjacency : uint8_t {
        Nothing,
        Current,      // the adjacency of the faces
        BehindZeros,  // the adjacency, where the API must show zeros until it is computed
    };

    bool HoldsAdjacency(WorkerPool* workers) const;
    void HandOutRecords() const;
    void ForgetAdjacency() const;
    void CarryAdjacencyToCopy(WorkerPool* workers) const;
    void Unlink();

    void ReleaseFaces();
    // Empties the table together with its lookup.
    void ForgetMaterials();
    // The table's first number for material, appended when new; -1 when full.
    int FindOrAddMaterial(const Material& material);

    int vertexCount_ = 0;
    Vec3f* vertices_ = nullptr;
    int uvCount_ = 0;
    UV2f* uvs_ = nullptr;
    int faceCount_ = 0;
    FaceRecord** faces_ = nullptr;
    std::vector<Material> materials_;
    // The first number of each material of materials_[0, indexedCount_), by
    // MaterialKey; entries appended since are indexed by the next PaintFace.
    std::unordered_map<std::string, uint16_t> materialNumbers_;
    size_t indexedCount_ = 0;
    // The number that the last PaintFace gave, -1 when the table changed since.
    int lastPainted_ = -1;
    mutable bool recordsHandedOut_ = false;
    mutable KnownAdjacency adjacency_ = KnownAdjacency::Nothing;
    // The hash of records that held their adjacency, taken when it was last
    // sorted. It stays sound whatever is written since: records that hash the
    // same hold the same topology and the adjacency computed for it.
    std::optional<FaceFingerprint> fingerprint_;
    // The latest copy of this polyhedron and the one this is a copy of, while
    // both live; cleared by whichever goes first.
    mutable Polyhedron* latestCopy_ = nullptr;
    mutable Polyhedron* copiedFrom_ = nullptr;
};

}  // namespace vornhost
