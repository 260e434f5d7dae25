// The programs and files the Wine tests hand to the test host: where the
// built host, extension and host library lie, and meshes written as OBJ.
#pragma once

#include <string>

#include "host/scene/MeshData.h"

// The built programs and libraries, beside the test program.
std::string HostProgram();
std::string ExtensionFile();
std::string ApiLibrary();

std::string Quoted(const std::string& path);

// Writes `text` into the test program's scratch folder; returns the path.
std::string WriteScratchFile(const std::string& name, const std::string& text);
std::string ReadWholeFile(const std::string& path);

// A cube of six quads with texture coordinates and two materials.
extern const char kCubeObj[];
// Writes the mesh as an OBJ file into the scratch folder; returns the path.
std::string WriteMeshFile(const std::string& name, const vornhost::MeshData& mesh);
