/*
 * Runs the host's scene steps against a SceneAccess and reports each on stdout as text.
 * LoadObjFile fills the ObjFileRecords that ExportSelection reads later, so both calls need the
 * same records object for the export to carry over what the file held. A SceneFileError becomes a
 * printed line here; other exceptions pass through to the caller.
 */
#include "host/testhost/SceneSteps.h"

#include <cinttypes>
#include <cstdio>

#include "host/scene/MeshDigest.h"
#include "host/sceneaccess/SceneObjFiles.h"

namespace {

// Yields "unknown" both for an empty optional and, after the switch, for a value that matches no
// enumerator, so the result is never null and can go straight to %s.
const char* KindName(std::optional<vornhost::ObjectKind> kind) {
    if (!kind) return "unknown";
    switch (*kind) {
        case vornhost::ObjectKind::Polyhedron: return "polyhedron";
        case vornhost::ObjectKind::Camera: return "camera";
        case vornhost::ObjectKind::Light: return "light";
        case vornhost::ObjectKind::Group: return "group";
    }
    return "unknown";
}

}  // namespace

bool LoadObjFile(const vornhost::SceneAccess& scene, vornhost::ObjFileRecords& records, const std::string& path) {
    try {
        const vornhost::OpenedObj opened = vornhost::OpenObjFile(scene, records, path);
        std::printf("mesh handle=%u vertices=%zu uvs=%zu faces=%zu\n", static_cast<unsigned>(opened.object),
                    opened.mesh.positions.size(), opened.mesh.uvs.size(), opened.mesh.faces.size());
        return true;
    } catch (const vornhost::SceneFileError& error) {
        switch (error.reason()) {
            case vornhost::SceneFileError::Reason::CannotRead:
                std::printf("error mesh cannot-read \"%s\"\n", path.c_str());
                break;
            case vornhost::SceneFileError::Reason::Refused:
                std::printf("error mesh refused \"%s\"\n", path.c_str());
                break;
            default: std::printf("error mesh \"%s\"\n", error.what()); break;
        }
        return false;
    }
}

void PrintScene(const vornhost::SceneAccess& scene) {
    const std::vector<vornhost::SceneEntry> entries = scene.List();
    std::printf("scene objects=%zu selection=%u\n", entries.size(), static_cast<unsigned>(scene.Selection()));
    for (const vornhost::SceneEntry& entry : entries) {
        // A fresh mesh for each entry: an object for which Read fills in nothing prints zero
        // counts, not those of the object before it.
        vornhost::MeshData mesh;
        scene.Read(entry.handle, mesh);
        std::printf("object handle=%u kind=%s type=%d vertices=%zu uvs=%zu faces=%zu digest=%016" PRIX64 "\n",
                    static_cast<unsigned>(entry.handle), KindName(entry.kind), entry.typeCode, mesh.positions.size(),
                    mesh.uvs.size(), mesh.faces.size(), vornhost::MeshDigest(mesh));
    }
}

void ExportSelection(const vornhost::SceneAccess& scene, const vornhost::ObjFileRecords& records,
                     const std::string& path) {
    // Stays true unless a SceneFileError arrives; whatever its reason, the line then reads ok=0.
    bool written = true;
    try {
        vornhost::ExportSelectionAsObj(scene, records, path);
    } catch (const vornhost::SceneFileError&) {
        written = false;
    }
    std::printf("export ok=%d\n", written ? 1 : 0);
}
