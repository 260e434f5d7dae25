#include "SceneSteps.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "MeshDigest.h"
#include "ObjReader.h"
#include "ObjWriter.h"
#include "ObjectKinds.h"

namespace {

const char* KindName(int typeCode) {
    const auto kind = vornhost::KindOfTypeCode(typeCode);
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

bool LoadObjFile(HostScene& scene, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::printf("error mesh cannot-read \"%s\"\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    try {
        const ObjDocument document = ParseObj(text.str(), path);
        const tsxHandle object = scene.AddSelected(document.mesh);
        if (object == 0) {
            std::printf("error mesh refused \"%s\"\n", path.c_str());
            return false;
        }
        std::printf("mesh handle=%u vertices=%zu uvs=%zu faces=%zu\n", static_cast<unsigned>(object),
                    document.mesh.positions.size(), document.mesh.uvs.size(), document.mesh.faces.size());
        return true;
    } catch (const ObjError& error) {
        std::printf("error mesh \"%s\"\n", error.what());
        return false;
    }
}

void PrintScene(const HostScene& scene) {
    const std::vector<tsxHandle> members = scene.Members();
    std::printf("scene objects=%zu selection=%u\n", members.size(), static_cast<unsigned>(scene.Selection()));
    for (tsxHandle object : members) {
        const int type = scene.TypeOf(object);
        const vornhost::MeshData mesh = scene.Read(object).value_or(vornhost::MeshData{});
        const uint64_t digest = vornhost::MeshDigest(mesh);
        std::printf("object handle=%u kind=%s type=%d vertices=%zu uvs=%zu faces=%zu digest=%016" PRIX64 "\n",
                    static_cast<unsigned>(object), KindName(type), type, mesh.positions.size(), mesh.uvs.size(),
                    mesh.faces.size(), digest);
    }
}

void ExportSelection(const HostScene& scene, const std::string& path) {
    const auto mesh = scene.Read(scene.Selection());
    bool written = false;
    if (mesh) {
        std::ofstream file(path, std::ios::binary);
        try {
            WriteObj(file, ObjDocument{*mesh, {}});
            written = static_cast<bool>(file.flush());
        } catch (const std::invalid_argument&) {
            // a position or uv that OBJ cannot hold; written stays false
        }
    }
    std::printf("export ok=%d\n", written ? 1 : 0);
}
