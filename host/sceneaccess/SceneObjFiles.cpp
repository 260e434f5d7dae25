#include "host/sceneaccess/SceneObjFiles.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/objmesh/ObjMesh.h"
#include "host/sceneaccess/FileStem.h"
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"

namespace vornhost {

OpenedObj OpenObjFile(const SceneAccess& scene, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneFileError(SceneFileError::Reason::CannotRead, "cannot open " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    OpenedObj opened{0, {}};
    try {
        opened.mesh = MeshFromObj(ParseObj(text, path));
    } catch (const ObjError& error) {
        throw SceneFileError(SceneFileError::Reason::NotObj, error.what());
    }
    opened.mesh.name = FileStem(path);
    opened.object = scene.Add(opened.mesh);
    if (opened.object == 0) {
        throw SceneFileError(SceneFileError::Reason::Refused, "the host cannot hold the mesh of " + path);
    }
    return opened;
}

void ExportSelectionAsObj(const SceneAccess& scene, const std::string& path) {
    MeshData mesh;
    if (!scene.Read(scene.Selection(), mesh)) {
        throw SceneFileError(SceneFileError::Reason::NoPolyhedron, "no polyhedron is selected");
    }
    // Into memory first: a mesh without OBJ form leaves no partial file.
    std::ostringstream text;
    try {
        ObjDocument document = ObjFromMesh(mesh);
        // The host keeps no note of faces without usemtl: a first material of
        // the default's name stands for them.
        document.leadingDefaultMaterial = !document.materials.empty() && document.materials[0] == kObjDefaultMaterial;
        WriteObj(text, document);
    } catch (const std::invalid_argument& e) {
        throw SceneFileError(SceneFileError::Reason::NoObjForm,
                             std::string("the selection has no OBJ form: ") + e.what());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    if (!out) throw SceneFileError(SceneFileError::Reason::CannotWrite, "cannot write " + path);
}

}  // namespace vornhost
