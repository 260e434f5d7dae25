// The host program's steps on its scene: an OBJ file in, one line per object
// out, the selection written back as OBJ.
#pragma once

#include <string>

#include "host/sceneaccess/ObjFileRecords.h"
#include "host/sceneaccess/SceneAccess.h"

// Reads the OBJ file into a new selected polyhedron, noting in records what
// the file carried, and prints
// "mesh handle=H vertices=V uvs=U faces=F"; false (after "error mesh ...")
// when the file cannot be read or the host refuses the mesh.
bool LoadObjFile(const vornhost::SceneAccess& scene, vornhost::ObjFileRecords& records, const std::string& path);

// "scene objects=N selection=H", then per member in scene order
// "object handle=H kind=K type=T vertices=V uvs=U faces=F digest=D" with the
// 16 hex digits of the mesh digest (that of an empty mesh for objects that
// are no polyhedron).
void PrintScene(const vornhost::SceneAccess& scene);

// Writes the selected polyhedron as OBJ, with what its file carried, and
// prints "export ok=1", or "export ok=0" when nothing is selected, the
// selection is no polyhedron, holds a number OBJ cannot write, or the file
// cannot be written.
void ExportSelection(const vornhost::SceneAccess& scene, const vornhost::ObjFileRecords& records,
                     const std::string& path);
