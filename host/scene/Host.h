// One instance of the replacement host: its objects, its scene with the current
// selection, its materials and its settings. The exported tsx functions work on
// CurrentHost(); host programs use this class directly.
//
// Objects live behind 32-bit handles that are never reused within a process, so
// a stale handle finds nothing. A new object is outside the scene until added.
// Deleting the current selection leaves no selection. Not thread-safe: the host
// runs on one thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/scene/Material.h"
#include "host/scene/MeshData.h"
#include "host/scene/ObjectKinds.h"

class WorkerPool;
#include "host/scene/Polyhedron.h"
#include "tsxapi/TsxApi.h"

namespace vornhost {

struct SceneObject {
    ObjectKind kind = ObjectKind::Polyhedron;
    int typeCode = 0;
    std::string name;
    AxesPosition axes{};
    std::unique_ptr<Polyhedron> mesh;  // polyhedra only
    bool inScene = false;
};

// A scene member as a host program lists it; the counts are 0 for non-polyhedra.
struct ObjectInfo {
    tsxHandle handle;
    ObjectKind kind = ObjectKind::Polyhedron;
    int typeCode = 0;
    std::string name;
    bool selected;
    int vertexCount;
    int uvCount;
    int faceCount;
    int materialCount;
};

class Host {
public:
    static constexpr short kDefaultVersion = 320;
    static constexpr short kDefaultRevision = 0;

    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // An empty object of a modelled type code (polyhedra have no geometry and an
    // empty material table); 0 for other codes.
    tsxHandle CreateObject(int typeCode);
    // A polyhedron with the mesh's arrays, copied into host memory. Throws
    // std::invalid_argument for a face of more than 32767 corners or a typeCode
    // that is not a polyhedron's.
    tsxHandle CreatePolyhedron(const MeshData& mesh, int typeCode = tsxTypePolyhedron);
    // A deep copy of everything, outside the scene; 0 when object is absent.
    tsxHandle Copy(tsxHandle object);
    // Removes the object from the scene and destroys it with all its memory.
    bool Delete(tsxHandle object);

    SceneObject* Find(tsxHandle object);
    const SceneObject* Find(tsxHandle object) const;
    // Inline where one of the last two lookups found it: an extension asks
    // several times per face.
    Polyhedron* FindPolyhedron(tsxHandle object) {
        if (SceneObject* recent = lastObject_.Find(object)) return recent->mesh.get();
        return FindPolyhedronElsewhere(object);
    }
    // The polyhedron's arrays as plain values; none for other objects.
    std::optional<MeshData> ReadPolyhedron(tsxHandle object) const;

    // Enters the scene (a member keeps its place) and, with select, becomes the
    // current selection.
    bool AddToScene(tsxHandle object, bool select);
    // Scene members only; 0 clears the selection.
    bool Select(tsxHandle object);
    tsxHandle selection() const { return selection_; }
    // Scene members in the order they entered.
    const std::vector<tsxHandle>& members() const { return members_; }
    std::vector<ObjectInfo> ListObjects() const;

    // Counts the redraw and runs the hook, if any.
    void Draw();
    int drawCount() const { return drawCount_; }
    void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }

    // A material handle holding the default material.
    tsxHandle CreateMaterial();
    Material* FindMaterial(tsxHandle material) {
        if (Material* recent = lastMaterial_.Find(material)) return recent;
        return FindMaterialElsewhere(material);
    }

    // What tsxGetTsVersionNbrs reports.
    void SetVersion(short version, short revision);
    short version() const { return version_; }
    short revision() const { return revision_; }

    // What tsxGetMainViewHwnd reports; none by default.
    void SetMainWindow(tsxWindow window) { mainWindow_ = window; }
    tsxWindow mainWindow() const { return mainWindow_; }

    // Threads for the copies and face adjacencies of large meshes, with the
    // same results as one thread; null (the default, and what Reset leaves
    // alone) computes on the calling thread. The pool must outlive its use.
    void SetWorkers(WorkerPool* workers) { workers_ = workers; }
    WorkerPool* workers() const { return workers_; }

    // Destroys every object and material and restores every setting.
    void Reset();

private:
    tsxHandle Adopt(std::unique_ptr<SceneObject> object);
    void LeaveScene(tsxHandle object);
    Polyhedron* FindPolyhedronElsewhere(tsxHandle object);
    Material* FindMaterialElsewhere(tsxHandle material);

    // The entries that the last two lookups found: an extension asks for the
    // same one or two objects (a source and its result) and material several
    // times per face, millions of times in a row.
    template <class Value>
    struct LastFound {
        struct Entry {
            tsxHandle handle = 0;
            Value* value = nullptr;
        };
        Entry recent[2];

        // null when the handle is none of the two.
        Value* Find(tsxHandle handle) const {
            if (handle == 0) return nullptr;
            if (recent[0].handle == handle) return recent[0].value;
            return recent[1].handle == handle ? recent[1].value : nullptr;
        }
        Value* Remember(tsxHandle handle, Value* value) {
            recent[1] = recent[0];
            recent[0] = {handle, value};
            return value;
        }
        void Forget(tsxHandle handle) {
            for (Entry& entry : recent) {
                if (entry.handle == handle) entry = {};
            }
        }
    };

    std::unordered_map<tsxHandle, std::unique_ptr<SceneObject>> objects_;
    std::unordered_map<tsxHandle, Material> materials_;
    mutable LastFound<SceneObject> lastObject_;
    LastFound<Material> lastMaterial_;
    std::vector<tsxHandle> members_;
    tsxHandle selection_ = 0;
    int drawCount_ = 0;
    std::function<void()> drawHook_;
    short version_ = kDefaultVersion;
    short revision_ = kDefaultRevision;
    tsxWindow mainWindow_ = nullptr;
    WorkerPool* workers_ = nullptr;
};

// The instance that the exported functions serve. Inline: a subdivision asks
// for it several times per face, millions of times.
inline Host& CurrentHost() {
    static Host host;
    return host;
}

}  // namespace vornhost
