#include "cli/MeltCommand.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/AtomicFile.h"
#include "cli/FdOutputBuffer.h"
#include "cli/FileAccess.h"
#include "cli/HostMelt.h"
#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "cli/MeltStatistics.h"
#include "cli/PreviewPicture.h"
#include "host/objmesh/ObjMesh.h"
#include "obj/CarriedObj.h"
#include "obj/MaterialLibraryPaths.h"
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "obj/PlacedNames.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the errno of a failed write, or 0.
int WriteAll(int fd, const ObjDocument& document, const MeltOptions& options) {
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
        WriteObj(out, document, {options.shareUVs});
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("the result has no OBJ form: ") + e.what());
    }
    return buffer.error();
}

void Warn(const MeltOptions& options, const std::string& text) {
    if (!options.quiet) std::fprintf(stderr, "vornsh: warning: %s\n", text.c_str());
}

void WarnOfWhatIsLeft(const MeltOptions& options, const ObjDocument& input) {
    for (const ObjSkippedStatements& skipped : input.skipped) Warn(options, DescribeSkipped(skipped));
    std::string dropped;
    if (input.normals > 0) dropped = std::to_string(input.normals) + " normals (vn)";
    if (input.smoothingGroups) dropped += (dropped.empty() ? "" : " and ") + std::string("the smoothing groups (s)");
    if (!dropped.empty()) Warn(options, "the output drops " + dropped);
}

// The input's mesh, or none when Ctrl-C ended the reading; the text and the
// document are gone before the melt begins.
std::optional<vornhost::MeshData> ReadInputMesh(const MeltOptions& options, CarriedObj& carried) {
    const std::string name = InputDisplayName(options.input);
    ObjDocument input;
    {
        const std::string text = ReadInputText(options.input);
        if (InterruptRequested()) return std::nullopt;
        input = ParseObj(text, name);
    }
    WarnOfWhatIsLeft(options, input);
    if (input.faces.empty()) {
        throw std::runtime_error(name + ": no faces to melt (" + std::to_string(input.positions.size()) +
                                 " vertices); nothing written");
    }
    carried = CarriedFrom(input, options.input);
    return vornhost::MeshFromObj(input);
}

std::vector<ObjNameStatement> NamesOfTheResult(const MeltOptions& options, const CarriedObj& carried,
                                               std::size_t resultFaces) {
    std::optional<std::vector<ObjNameStatement>> placed = PlacedNames(carried, options.subdivide, resultFaces);
    if (placed) return std::move(*placed);
    Warn(options, "the output drops the object and group names (o, g): the result's faces are not in runs");
    return {};
}

}  // namespace

MeltOutcome RunMeltCommand(const MeltOptions& options) {
    InstallInterruptHandler();
    UseBinaryStandardStreams();
    MeltStatistics statistics;

    Clock::time_point start = Clock::now();
    CarriedObj carried;
    std::optional<vornhost::MeshData> input = ReadInputMesh(options, carried);
    if (!input || InterruptRequested()) return MeltOutcome::Interrupted;
    vornhost::MeshData& source = *input;
    statistics.readMilliseconds = MillisecondsSince(start);
    statistics.verticesIn = source.positions.size();
    statistics.facesIn = source.faces.size();

    const bool terminal = !options.quiet && StandardErrorIsTerminal();
    ProgressLine progress(terminal ? stderr : nullptr);
    PhaseClock phases;
    // Only the preview needs the source after the run.
    HostMeltResult melted =
        MeltInHost(options.preview.empty() ? std::move(source) : vornhost::MeshData(source), options, progress, phases);
    if (InterruptRequested()) return MeltOutcome::Interrupted;
    statistics.phases = phases.phases();
    statistics.merged = melted.merged;
    statistics.maxValence = melted.maxValence;
    statistics.welds = melted.welds;
    if (!options.quiet && options.weld.kind == WeldRule::Kind::Key) WarnOfKeyWelds(stderr, melted.welds);
    statistics.verticesOut = melted.mesh.positions.size();
    statistics.facesOut = melted.mesh.faces.size();
    ObjDocument document = vornhost::ObjFromMesh(
        melted.mesh, RelocatedMaterialLibraries(carried.materialLibraries, options.input, options.output));
    document.leadingDefaultMaterial = carried.leadingDefaultMaterial;
    if (!carried.names.empty()) document.names = NamesOfTheResult(options, carried, document.faces.size());

    start = Clock::now();
    if (options.output == "-") {
        if (const int error = WriteAll(kStandardOutput, document, options)) {
            throw std::runtime_error(std::string("cannot write standard output: ") + std::strerror(error));
        }
    } else {
        AtomicFile file(options.output);
        if (const int error = WriteAll(file.fd(), document, options)) file.Fail(error);
        if (InterruptRequested()) return MeltOutcome::Interrupted;
        file.Commit();
    }
    statistics.writeMilliseconds = MillisecondsSince(start);
    if (!options.preview.empty()) WritePreviewPicture(options.preview, source, melted.mesh);

    if (options.stats) {
        statistics.peakResidentKilobytes = PeakResidentKilobytes();
        PrintStatistics(stderr, statistics);
    }
    return MeltOutcome::Done;
}
