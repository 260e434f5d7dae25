#include "host/scene/Polyhedron.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "host/scene/AdjacencyCarry.h"
#include "host/scene/FaceAdjacency.h"
#include "host/scene/FaceRecordsCopy.h"
#include "host/scene/HostAllocator.h"

namespace vornhost {

namespace {

// Set on the faces of an incoming face array while the old array is released.
constexpr uint32_t kFaceStays = 1;

// One entry per value of the 16-bit materialIndex.
constexpr size_t kMaxMaterials = size_t{std::numeric_limits<uint16_t>::max()} + 1;

// Equal exactly for equal materials: the four colour bytes, then the name.
std::string MaterialKey(const Material& material) {
    const tsxColor& c = material.color;
    std::string key{static_cast<char>(c.red), static_cast<char>(c.green), static_cast<char>(c.blue),
                    static_cast<char>(c.alpha)};
    return key.append(material.name);
}

template <class T>
T* CloneArray(const T* array, int count, WorkerPool* workers) {
    if (array == nullptr) return nullptr;
    auto* copy = static_cast<T*>(Allocate(sizeof(T) * static_cast<size_t>(count)));
    if (copy == nullptr) throw std::bad_alloc();
    CopyBytes(copy, array, sizeof(T) * static_cast<size_t>(count), workers);
    return copy;
}

template <class T>
void Replace(T*& owned, int& ownedCount, T* incoming, int count) {
    if (owned != incoming) Release(owned);
    owned = incoming;
    ownedCount = incoming == nullptr ? 0 : std::max(count, 0);
}

}  // namespace

Polyhedron::~Polyhedron() {
    Clear();
    if (latestCopy_ != nullptr) latestCopy_->copiedFrom_ = nullptr;
}

void Polyhedron::Unlink() {
    if (copiedFrom_ != nullptr) copiedFrom_->latestCopy_ = nullptr;
    copiedFrom_ = nullptr;
}

std::unique_ptr<Polyhedron> Polyhedron::Clone(WorkerPool* workers) const {
    // Filled member by member so that a failure part-way frees what was copied.
    auto copy = std::make_unique<Polyhedron>();
    copy->transform = transform;
    copy->materials_ = materials_;
    copy->adjacency_ = recordsHandedOut_ ? KnownAdjacency::Nothing : adjacency_;
    copy->fingerprint_ = fingerprint_;
    if (latestCopy_ != nullptr) latestCopy_->copiedFrom_ = nullptr;
    latestCopy_ = copy.get();
    copy->copiedFrom_ = const_cast<Polyhedron*>(this);
    copy->vertices_ = CloneArray(vertices_, vertexCount_, workers);
    copy->vertexCount_ = vertexCount_;
    copy->uvs_ = CloneArray(uvs_, uvCount_, workers);
    copy->uvCount_ = uvCount_;
    if (faces_ != nullptr) {
        copy->faces_ = static_cast<FaceRecord**>(AllocateZeroed(faceCount_, sizeof(FaceRecord*)));
        if (copy->faces_ == nullptr) throw std::bad_alloc();
        copy->faceCount_ = faceCount_;
        CopyFaceRecords(faces_, faceCount_, copy->faces_, workers);
    }
    // Records handed out may have changed since their adjacency was sorted;
    // hashed now, the copy's need not be compared with them again when the
    // source's adjacency is computed, nor hashed when its own is. Unequal, it
    // is not hashed again.
    if (recordsHandedOut_) {
        if (copy->HoldsAdjacency(workers)) {
            copy->adjacency_ = KnownAdjacency::Current;
        } else {
            copy->fingerprint_.reset();
        }
    }
    return copy;
}

void Polyhedron::TakeVertices(int count, Vec3f* vertices) { Replace(vertices_, vertexCount_, vertices, count); }

void Polyhedron::TakeUVs(int count, UV2f* uvs) { Replace(uvs_, uvCount_, uvs, count); }

FaceRecord** Polyhedron::faces() const {
    HandOutRecords();
    return faces_;
}

void Polyhedron::ForgetAdjacency() const {
    if (adjacency_ == KnownAdjacency::BehindZeros) ZeroAdjacency(faces_, faceCount_);
    adjacency_ = KnownAdjacency::Nothing;
}

void Polyhedron::HandOutRecords() const {
    if (recordsHandedOut_) return;
    ForgetAdjacency();
    recordsHandedOut_ = true;
    // What the source computes later must not be written where others can see.
    const_cast<Polyhedron*>(this)->Unlink();
}

void Polyhedron::TakeFaces(int count, FaceRecord** faces) {
    HandOutRecords();
    if (faces == nullptr) count = 0;
    for (int f = 0; f < count; ++f) {
        if (faces[f] != nullptr) HostPart(faces[f]).hostFlags |= kFaceStays;
    }
    BlockRelease dropped;
    for (int f = 0; f < faceCount_; ++f) {
        if (faces_[f] != nullptr && (HostPart(faces_[f]).hostFlags & kFaceStays) == 0) dropped.ReleaseFace(faces_[f]);
    }
    dropped.Finish();
    for (int f = 0; f < count; ++f) {
        if (faces[f] != nullptr) HostPart(faces[f]).hostFlags &= ~kFaceStays;
    }
    Replace(faces_, faceCount_, faces, count);
}

void Polyhedron::ReleaseFaces() {
    BlockRelease released;
    for (int f = 0; f < faceCount_; ++f) released.ReleaseFace(faces_[f]);
    released.Finish();
    Release(faces_);
    faces_ = nullptr;
    faceCount_ = 0;
}

void Polyhedron::Clear() {
    Unlink();
    adjacency_ = KnownAdjacency::Nothing;
    fingerprint_.reset();
    recordsHandedOut_ = false;
    ReleaseFaces();
    TakeVertices(0, nullptr);
    TakeUVs(0, nullptr);
    ForgetMaterials();
}

void Polyhedron::ForgetMaterials() {
    materials_.clear();
    materialNumbers_.clear();
    indexedCount_ = 0;
    lastPainted_ = -1;
}

void Polyhedron::SetMaterials(std::vector<Material> materials) {
    ForgetMaterials();
    materials_ = std::move(materials);
}

bool Polyhedron::ComputeFaceAdjacency(WorkerPool* workers) {
    const bool sorts = !HoldsAdjacency(workers);
    if (sorts) {
        vornhost::ComputeFaceAdjacency(faces_, faceCount_, workers);
        fingerprint_ = FingerprintFaces(faces_, faceCount_, workers);
    }
    adjacency_ = KnownAdjacency::Current;
    CarryAdjacencyToCopy(workers);
    return sorts;
}

// Hashing costs a fraction of the sort: a subdivision hands its result's
// records out before it computes their adjacency, and the first pass
// computes it again with nothing written in between.
bool Polyhedron::HoldsAdjacency(WorkerPool* workers) const {
    if (!recordsHandedOut_ && adjacency_ != KnownAdjacency::Nothing) return true;
    return fingerprint_ && fingerprint_->faceCount == faceCount_ &&
           FingerprintFaces(faces_, faceCount_, workers) == fingerprint_;
}

// A smoothing pass copies its input before it computes the input's adjacency,
// and the next pass computes it for that copy: carried over, it is sorted
// once per run instead of once per pass.
void Polyhedron::CarryAdjacencyToCopy(WorkerPool* workers) const {
    Polyhedron* copy = latestCopy_;
    if (copy == nullptr || copy->recordsHandedOut_ || copy->adjacency_ != KnownAdjacency::Nothing) return;
    switch (CarryAdjacency(faces_, faceCount_, copy->faces_, copy->faceCount_, workers)) {
        case CarriedAdjacency::NotCarried: break;
        case CarriedAdjacency::AlreadyHeld: copy->adjacency_ = KnownAdjacency::Current; break;
        case CarriedAdjacency::OverZeros: copy->adjacency_ = KnownAdjacency::BehindZeros; break;
    }
    if (copy->adjacency_ != KnownAdjacency::Nothing) copy->fingerprint_ = fingerprint_;
}

const Material& Polyhedron::MaterialAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= materials_.size()) return DefaultMaterial();
    return materials_[static_cast<size_t>(index)];
}

void Polyhedron::InitializeMaterials() {
    if (materials_.empty()) materials_.push_back(DefaultMaterial());
    for (int f = 0; f < faceCount_; ++f) {
        FaceRecord* face = faces_[f];
        if (face != nullptr && face->materialIndex >= materials_.size()) face->materialIndex = 0;
    }
}

bool Polyhedron::PaintFace(int face, const Material& material) {
    if (face < 0 || face >= faceCount_ || faces_[face] == nullptr) return false;
    // The table only grows at its end, so the first equal material found for
    // the last paint stays the first for an equal one: a subdivision paints
    // runs of faces alike, and comparing costs less than forming the key.
    // The search lies apart, so that this path saves no registers for it.
    int number = lastPainted_;
    if (number < 0 || !(materials_[static_cast<size_t>(number)] == material)) {
        number = FindOrAddMaterial(material);
        if (number < 0) return false;
        lastPainted_ = number;
    }
    faces_[face]->materialIndex = static_cast<uint16_t>(number);
    return true;
}

int Polyhedron::FindOrAddMaterial(const Material& material) {
    for (; indexedCount_ < materials_.size(); ++indexedCount_) {
        materialNumbers_.emplace(MaterialKey(materials_[indexedCount_]), static_cast<uint16_t>(indexedCount_));
    }
    const std::string key = MaterialKey(material);
    auto found = materialNumbers_.find(key);
    if (found == materialNumbers_.end()) {
        if (materials_.size() == kMaxMaterials) return -1;
        materials_.push_back(material);
        found = materialNumbers_.emplace(key, static_cast<uint16_t>(indexedCount_++)).first;
    }
    return found->second;
}

}  // namespace vornhost
