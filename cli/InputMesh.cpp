/*
 * Reading takes one of two paths by format: an OBJ text is read whole, parsed and converted, with
 * warnings for what the output does not keep, while another format comes from ReadOtherFormat as a
 * mesh already. Both paths refuse a mesh without faces and return the mesh paired with what is
 * carried beside it. Interruption gives an empty optional, and bad input leaves as an exception.
 */
#include "cli/InputMesh.h"

#include <cstdio>
#include <stdexcept>

#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "cli/OtherFormats.h"
#include "host/objmesh/ObjMesh.h"
#include "obj/ObjReader.h"

namespace {

void WarnOfWhatIsLeft(bool quiet, const ObjDocument& input) {
    for (const ObjSkippedStatements& skipped : input.skipped) Warn(quiet, DescribeSkipped(skipped));
    std::string dropped;
    if (input.normals > 0) dropped = std::to_string(input.normals) + " normals (vn)";
    // With 8 normals and smoothing groups the warning ends "8 normals (vn) and the smoothing
    // groups (s)"; with the groups alone there is no "and".
    if (input.smoothingGroups) dropped += (dropped.empty() ? "" : " and ") + std::string("the smoothing groups (s)");
    if (!dropped.empty()) Warn(quiet, "the output drops " + dropped);
}

void RefuseWithoutFaces(const std::string& name, std::size_t faces, std::size_t vertices) {
    if (faces == 0) {
        throw std::runtime_error(name + ": no faces to melt (" + std::to_string(vertices) +
                                 " vertices); nothing written");
    }
}

}  // namespace

void Warn(bool quiet, const std::string& text) {
    if (!quiet) std::fprintf(stderr, "vornsh: warning: %s\n", text.c_str());
}

std::optional<InputMesh> ReadInputMesh(const std::string& input, bool quiet, std::optional<MeshFormat> format,
                                       WorkerPool* workers) {
    const std::string name = InputDisplayName(input);
    if (const MeshFormat chosen = ChosenFormat(input, format); chosen != MeshFormat::Obj) {
        std::optional<vornhost::MeshData> mesh = ReadOtherFormat(input, chosen);
        if (!mesh) return std::nullopt;
        RefuseWithoutFaces(name, mesh->faces.size(), mesh->positions.size());
        InputMesh read;
        read.carried.sourcePath = input;
        read.carried.textureCoordinates = !mesh->uvs.empty();
        // Faces of a file without materials are those an OBJ gives before any usemtl.
        read.carried.leadingDefaultMaterial = mesh->materials.empty();
        // The move comes last because the carried fields are read from the mesh.
        read.mesh = std::move(*mesh);
        return read;
    }
    ObjDocument document;
    {
        // The inner block frees the text before the mesh is built from the document.
        const std::string text = ReadInputText(input);
        // An interrupted read returns an empty text, which must not be taken for an empty file.
        if (InterruptRequested()) return std::nullopt;
        document = ParseObj(text, name, workers);
    }
    WarnOfWhatIsLeft(quiet, document);
    RefuseWithoutFaces(name, document.faces.size(), document.positions.size());
    InputMesh read;
    read.carried = CarriedFrom(document, input);
    read.mesh = vornhost::MeshFromObj(document);
    return read;
}
