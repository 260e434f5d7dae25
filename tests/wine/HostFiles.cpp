/*
 * Gives the tests absolute paths to the built programs beside their own, and writes meshes and
 * other input as files into a scratch folder that belongs to this process.
 */
#include "tests/wine/HostFiles.h"

#include <fstream>
#include <sstream>

#include "host/objmesh/ObjMesh.h"
#include "obj/ObjWriter.h"
#include "tests/wine/HostProcess.h"

std::string HostProgram() { return ProgramFolder() + "tsxhost.exe"; }
std::string ExtensionFile() { return ProgramFolder() + "Vornsh.tsx"; }
std::string ApiLibrary() { return ProgramFolder() + "tsxapi.dll"; }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string WriteScratchFile(const std::string& name, const std::string& text) {
    const std::string path = MakeScratchFolder("wine-tests") + name;
    // The stream is a temporary, so the file is flushed and closed before the path is returned.
    // Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// OBJ indices count from 1. The two red faces lie at z = -1 and z = 1, the four blue ones around
// them, all wound to face outwards.
const char kCubeObj[] =
    "v -1 -1 -1\nv 1 -1 -1\nv -1 1 -1\nv 1 1 -1\nv -1 -1 1\nv 1 -1 1\nv -1 1 1\nv 1 1 1\n"
    "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
    "usemtl red\nf 1/1 3/2 4/3 2/4\nf 5/1 6/2 8/3 7/4\n"
    "usemtl blue\nf 1/1 2/2 6/3 5/4\nf 3/1 7/2 8/3 4/4\nf 1/1 5/2 7/3 3/4\nf 2/1 4/2 8/3 6/4\n";

std::string WriteMeshFile(const std::string& name, const vornhost::MeshData& mesh) {
    std::ostringstream text;
    WriteObj(text, vornhost::ObjFromMesh(mesh));
    return WriteScratchFile(name, text.str());
}
