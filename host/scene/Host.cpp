/*
 * Keeps objects and materials in maps keyed by handle and runs the scene on top of them. New
 * objects are built complete and then pass through Adopt, which gives them their handle. Lookups
 * try the last entries found before searching a map. The scene order, the selection and those
 * remembered entries refer to objects without owning them, so deletion and reset must clear them
 * together with the maps.
 */
#include "host/scene/Host.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "host/scene/MeshTransfer.h"

namespace vornhost {

namespace {

// Shared by every Host of the process, so that no handle is ever given twice.
tsxHandle NextHandle() {
    // Raised before use, so the first handle is 1 and 0 stays free to mean no object.
    static tsxHandle last = 0;
    return ++last;
}

const char* DefaultName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Polyhedron: return "Polyhedron";
        case ObjectKind::Camera: return "Camera";
        case ObjectKind::Light: return "Light";
        case ObjectKind::Group: return "Group";
    }
    return "";
}

std::unique_ptr<SceneObject> MakeObject(ObjectKind kind, int typeCode, std::string name, AxesPosition axes) {
    auto object = std::make_unique<SceneObject>();
    object->kind = kind;
    object->typeCode = typeCode;
    object->name = std::move(name);
    object->axes = axes;
    return object;
}

}  // namespace

tsxHandle Host::Adopt(std::unique_ptr<SceneObject> object) {
    const tsxHandle handle = NextHandle();
    // The map owns the object through a pointer, so its address survives rehashing and the
    // pointers in lastObject_ stay good.
    objects_.emplace(handle, std::move(object));
    return handle;
}

tsxHandle Host::CreateObject(int typeCode) {
    const std::optional<ObjectKind> kind = KindOfTypeCode(typeCode);
    if (!kind) return 0;
    auto object = MakeObject(*kind, typeCode, DefaultName(*kind), AxesPosition{});
    // Other kinds keep a null mesh, which is how the lookups tell them from polyhedra.
    if (*kind == ObjectKind::Polyhedron) object->mesh = std::make_unique<Polyhedron>();
    return Adopt(std::move(object));
}

tsxHandle Host::CreatePolyhedron(const MeshData& mesh, int typeCode) {
    // An unmodelled code gives an empty optional, which compares unequal too, so it is refused
    // here as well.
    if (KindOfTypeCode(typeCode) != ObjectKind::Polyhedron) {
        throw std::invalid_argument("not a polyhedron's type code");
    }
    auto object = MakeObject(ObjectKind::Polyhedron, typeCode, mesh.name, mesh.axes);
    object->mesh = BuildPolyhedron(mesh);
    return Adopt(std::move(object));
}

tsxHandle Host::Copy(tsxHandle object) {
    const SceneObject* source = Find(object);
    if (source == nullptr) return 0;
    auto copy = MakeObject(source->kind, source->typeCode, source->name, source->axes);
    if (source->mesh) copy->mesh = source->mesh->Clone(workers_);
    return Adopt(std::move(copy));
}

bool Host::Delete(tsxHandle object) {
    auto found = objects_.find(object);
    if (found == objects_.end()) return false;
    // Both steps come before the erase: ListObjects expects an object behind each member, and
    // lastObject_ would go on returning a pointer to freed memory.
    LeaveScene(object);
    lastObject_.Forget(object);
    objects_.erase(found);
    return true;
}

// Leaves the object's inScene flag as it is, so it suits only an object about to be destroyed.
void Host::LeaveScene(tsxHandle object) {
    std::erase(members_, object);
    if (selection_ == object) selection_ = 0;
}

SceneObject* Host::Find(tsxHandle object) { return const_cast<SceneObject*>(std::as_const(*this).Find(object)); }

const SceneObject* Host::Find(tsxHandle object) const {
    // Only hits are remembered; an absent handle searches the map again each time.
    if (SceneObject* recent = lastObject_.Find(object)) return recent;
    auto found = objects_.find(object);
    return found == objects_.end() ? nullptr : lastObject_.Remember(object, found->second.get());
}

Polyhedron* Host::FindPolyhedronElsewhere(tsxHandle object) {
    SceneObject* found = Find(object);
    return found == nullptr ? nullptr : found->mesh.get();
}

std::optional<MeshData> Host::ReadPolyhedron(tsxHandle object) const {
    const SceneObject* found = Find(object);
    if (found == nullptr || !found->mesh) return std::nullopt;
    MeshData mesh;
    mesh.name = found->name;
    mesh.axes = found->axes;
    // Qualified, because the plain name would find this member function instead of the free one.
    vornhost::ReadPolyhedron(*found->mesh, mesh);
    return mesh;
}

bool Host::AddToScene(tsxHandle object, bool select) {
    SceneObject* found = Find(object);
    if (found == nullptr) return false;
    // The flag keeps a handle from entering members_ twice, which would list the object twice.
    if (!found->inScene) members_.push_back(object);
    found->inScene = true;
    if (select) selection_ = object;
    return true;
}

bool Host::Select(tsxHandle object) {
    if (object != 0) {
        const SceneObject* found = Find(object);
        if (found == nullptr || !found->inScene) return false;
    }
    selection_ = object;
    return true;
}

std::vector<ObjectInfo> Host::ListObjects() const {
    std::vector<ObjectInfo> list;
    list.reserve(members_.size());
    for (tsxHandle handle : members_) {
        const SceneObject& object = *objects_.at(handle);
        ObjectInfo& info = list.emplace_back(
            ObjectInfo{handle, object.kind, object.typeCode, object.name, handle == selection_, 0, 0, 0, 0});
        if (object.mesh) {
            info.vertexCount = object.mesh->vertexCount();
            info.uvCount = object.mesh->uvCount();
            info.faceCount = object.mesh->faceCount();
            info.materialCount = static_cast<int>(object.mesh->materials().size());
        }
    }
    return list;
}

void Host::Draw() {
    // Raised before the hook runs, so a hook that reads drawCount sees this redraw included.
    ++drawCount_;
    if (drawHook_) drawHook_();
}

tsxHandle Host::CreateMaterial() {
    const tsxHandle handle = NextHandle();
    materials_.emplace(handle, DefaultMaterial());
    return handle;
}

Material* Host::FindMaterialElsewhere(tsxHandle material) {
    auto found = materials_.find(material);
    return found == materials_.end() ? nullptr : lastMaterial_.Remember(material, &found->second);
}

void Host::SetVersion(short version, short revision) {
    version_ = version;
    revision_ = revision;
}

void Host::Reset() {
    objects_.clear();
    materials_.clear();
    // These hold raw pointers into the maps just cleared. The handle counter runs on, so handles
    // from before the reset find nothing.
    lastObject_ = {};
    lastMaterial_ = {};
    members_.clear();
    selection_ = 0;
    drawCount_ = 0;
    drawHook_ = nullptr;
    version_ = kDefaultVersion;
    revision_ = kDefaultRevision;
    mainWindow_ = nullptr;
}

}  // namespace vornhost
