#include "cli/InputMesh.h"

#include <cstdio>
#include <stdexcept>

#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "host/objmesh/ObjMesh.h"
#include "obj/ObjReader.h"

namespace {

void WarnOfWhatIsLeft(bool quiet, const ObjDocument& input) {
    for (const ObjSkippedStatements& skipped : input.skipped) Warn(quiet, DescribeSkipped(skipped));
    std::string dropped;
    if (input.normals > 0) dropped = std::to_string(input.normals) + " normals (vn)";
    if (input.smoothingGroups) dropped += (dropped.empty() ? "" : " and ") + std::string("the smoothing groups (s)");
    if (!dropped.empty()) Warn(quiet, "the output drops " + dropped);
}

}  // namespace

void Warn(bool quiet, const std::string& text) {
    if (!quiet) std::fprintf(stderr, "vornsh: warning: %s\n", text.c_str());
}

std::optional<InputMesh> ReadInputMesh(const std::string& input, bool quiet, WorkerPool* workers) {
    const std::string name = InputDisplayName(input);
    ObjDocument document;
    {
        const std::string text = ReadInputText(input);
        if (InterruptRequested()) return std::nullopt;
        document = ParseObj(text, name, workers);
    }
    WarnOfWhatIsLeft(quiet, document);
    if (document.faces.empty()) {
        throw std::runtime_error(name + ": no faces to melt (" + std::to_string(document.positions.size()) +
                                 " vertices); nothing written");
    }
    InputMesh read;
    read.carried = CarriedFrom(document, input);
    read.mesh = vornhost::MeshFromObj(document);
    return read;
}
