// OBJ files into and out of the scene, as both host programs open and export
// them.
#pragma once

#include <stdexcept>
#include <string>

#include "host/scene/MeshData.h"
#include "host/sceneaccess/ObjFileRecords.h"
#include "host/sceneaccess/SceneAccess.h"

namespace vornhost {

// Why a file could not go into or out of the scene; what() says it for a person.
class SceneFileError : public std::runtime_error {
public:
    enum class Reason {
        CannotRead,    // the file cannot be opened
        NotObj,        // what() is the reader's "file:line: reason"
        Refused,       // the host cannot hold the mesh
        NoPolyhedron,  // nothing or no polyhedron is selected
        NoObjForm,     // a coordinate that OBJ cannot carry
        CannotWrite,
    };

    SceneFileError(Reason reason, const std::string& text) : std::runtime_error(text), reason_(reason) {}
    Reason reason() const noexcept { return reason_; }

private:
    Reason reason_;
};

struct OpenedObj {
    tsxHandle object;
    MeshData mesh;  // as it went in, named after the file
};

// Reads the OBJ file into a new polyhedron named after the file, added to the
// scene as the current selection, and remembers what the file carried.
OpenedObj OpenObjFile(const SceneAccess& scene, ObjFileRecords& records, const std::string& path);

// Writes the selected polyhedron to the file as OBJ, with what its record
// carries as the command writes it: texture coordinates only when the source
// had them, its mtllib lines rewritten for the file's folder, its o and g
// names while the faces are in runs. Nothing is written when the mesh has no
// OBJ form.
void ExportSelectionAsObj(const SceneAccess& scene, const ObjFileRecords& records, const std::string& path);

}  // namespace vornhost
