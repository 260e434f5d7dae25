/*
 * Sends a mesh to the reader or writer of its format. Reading looks at the bytes to tell binary
 * from text for PLY and STL, while writing goes by the format asked for; the binary forms are read
 * through assimp, the text forms by this folder's own readers.
 */
#include "formats/ForeignMesh.h"

#include <stdexcept>

#include "formats/AssimpMesh.h"
#include "formats/GltfFile.h"
#include "formats/OffFile.h"
#include "formats/PlyFile.h"
#include "formats/StlFile.h"

vornhost::MeshData ReadForeignMesh(MeshFormat format, std::string_view bytes, const std::string& path,
                                   const std::string& name) {
    switch (format) {
        case MeshFormat::Ply:
        case MeshFormat::PlyBinary:
            // Text named as PlyBinary still goes to ReadTextPly, and binary data named as Ply to
            // assimp.
            return IsBinaryPly(bytes) ? ReadThroughAssimp(format, bytes, path, name) : ReadTextPly(bytes, name);
        case MeshFormat::Stl:
        case MeshFormat::StlBinary:
            return IsBinaryStlFile(bytes) ? ReadThroughAssimp(format, bytes, path, name) : ReadTextStl(bytes, name);
        case MeshFormat::Off: return ReadOff(bytes, name);
        case MeshFormat::Gltf:
        case MeshFormat::Glb: return ReadThroughAssimp(format, bytes, path, name);
        case MeshFormat::Obj: break;
    }
    throw std::invalid_argument("OBJ is read by the OBJ reader");
}

void WriteForeignMesh(std::ostream& out, MeshFormat format, const vornhost::MeshData& mesh) {
    switch (format) {
        case MeshFormat::Ply:
        // One writer serves both forms; the flag is true just for PlyBinary.
        case MeshFormat::PlyBinary: return WritePly(out, mesh, format == MeshFormat::PlyBinary);
        case MeshFormat::Stl:
        case MeshFormat::StlBinary: return WriteStl(out, mesh, format == MeshFormat::StlBinary);
        case MeshFormat::Off: return WriteOff(out, mesh);
        case MeshFormat::Gltf:
        case MeshFormat::Glb: return WriteGltf(out, mesh, format == MeshFormat::Glb);
        case MeshFormat::Obj: break;
    }
    throw std::invalid_argument("OBJ is written by the OBJ writer");
}
