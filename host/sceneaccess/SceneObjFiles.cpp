/*
 * Turns OBJ text into a scene polyhedron and the selected polyhedron back into OBJ text. Opening
 * parses the file, adds the mesh and stores what else the file carried under the new handle.
 * Exporting looks that record up by the selected handle and lets it shape the document before
 * anything is written. Failures that either direction checks for leave as SceneFileError with a
 * reason.
 */
#include "host/sceneaccess/SceneObjFiles.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "host/objmesh/ObjMesh.h"
#include "host/sceneaccess/FileStem.h"
#include "obj/MaterialLibraryPaths.h"
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "obj/PlacedNames.h"

namespace vornhost {

namespace {

// Takes the mesh by value because its texture coordinates may be dropped before the conversion.
ObjDocument DocumentOf(MeshData mesh, const CarriedObj* carried, const std::string& path) {
    if (carried == nullptr) {
        ObjDocument document = ObjFromMesh(mesh);
        // No file tells of faces without usemtl: a first material of the
        // default's name stands for them.
        document.leadingDefaultMaterial = !document.materials.empty() && document.materials[0] == kObjDefaultMaterial;
        return document;
    }
    // The host gives every corner a texture coordinate.
    if (!carried->textureCoordinates) mesh.uvs.clear();
    ObjDocument document =
        ObjFromMesh(mesh, RelocatedMaterialLibraries(carried->materialLibraries, carried->sourcePath, path));
    document.leadingDefaultMaterial = carried->leadingDefaultMaterial;
    // The object as opened, or melted or quad divided from it.
    std::optional<std::vector<ObjNameStatement>> names = PlacedNames(*carried, false, document.faces.size());
    // The second attempt runs only when the first gives no names for this face count; if both
    // fail, the document keeps the names that ObjFromMesh gave it.
    if (!names) names = PlacedNames(*carried, true, document.faces.size());
    if (names) document.names = std::move(*names);
    return document;
}

}  // namespace

OpenedObj OpenObjFile(const SceneAccess& scene, ObjFileRecords& records, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneFileError(SceneFileError::Reason::CannotRead, "cannot open " + path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    OpenedObj opened{0, {}};
    CarriedObj carried;
    try {
        const ObjDocument document = ParseObj(text, path);
        carried = CarriedFrom(document, path);
        opened.mesh = MeshFromObj(document);
    } catch (const ObjError& error) {
        throw SceneFileError(SceneFileError::Reason::NotObj, error.what());
    }
    opened.mesh.name = FileStem(path);
    opened.object = scene.Add(opened.mesh);
    if (opened.object == 0) {
        throw SceneFileError(SceneFileError::Reason::Refused, "the host cannot hold the mesh of " + path);
    }
    // Stored only once the host has given a handle: Remember also makes this the record that
    // objects without their own fall back to, so a refused file must not replace it.
    records.Remember(opened.object, std::move(carried));
    return opened;
}

void ExportSelectionAsObj(const SceneAccess& scene, const ObjFileRecords& records, const std::string& path) {
    const tsxHandle selection = scene.Selection();
    MeshData mesh;
    if (!scene.Read(selection, mesh)) {
        throw SceneFileError(SceneFileError::Reason::NoPolyhedron, "no polyhedron is selected");
    }
    // Into memory first: a mesh without OBJ form leaves no partial file.
    std::ostringstream text;
    try {
        // The conversion and the writing both happen inside the try, so an invalid_argument from
        // either is reported as NoObjForm.
        WriteObj(text, DocumentOf(std::move(mesh), records.For(selection), path));
    } catch (const std::invalid_argument& e) {
        throw SceneFileError(SceneFileError::Reason::NoObjForm,
                             std::string("the selection has no OBJ form: ") + e.what());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    // Tested after close, which flushes the buffer, so this one check covers a failed open, write
    // or flush.
    if (!out) throw SceneFileError(SceneFileError::Reason::CannotWrite, "cannot write " + path);
}

}  // namespace vornhost
