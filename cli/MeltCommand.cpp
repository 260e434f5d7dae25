#include "cli/MeltCommand.h"

#include <chrono>
#include <cstdio>
#include <cstring>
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
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the errno of a failed write, or 0.
int WriteAll(int fd, const ObjDocument& document) {
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
        WriteObj(out, document);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("the result has no OBJ form: ") + e.what());
    }
    return buffer.error();
}

// The input's mesh; the document itself is gone before the melt begins.
vornhost::MeshData ReadInputMesh(const MeltOptions& options, std::vector<std::string>& materialLibraries) {
    ObjDocument input = ParseObj(ReadInputText(options.input), InputDisplayName(options.input));
    materialLibraries = std::move(input.materialLibraries);
    return vornhost::MeshFromObj(input);
}

}  // namespace

MeltOutcome RunMeltCommand(const MeltOptions& options) {
    InstallInterruptHandler();
    UseBinaryStandardStreams();
    MeltStatistics statistics;

    Clock::time_point start = Clock::now();
    std::vector<std::string> materialLibraries;
    vornhost::MeshData source = ReadInputMesh(options, materialLibraries);
    statistics.readMilliseconds = MillisecondsSince(start);
    statistics.verticesIn = source.positions.size();
    statistics.facesIn = source.faces.size();
    if (InterruptRequested()) return MeltOutcome::Interrupted;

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
    statistics.verticesOut = melted.mesh.positions.size();
    statistics.facesOut = melted.mesh.faces.size();
    const ObjDocument document = vornhost::ObjFromMesh(melted.mesh, std::move(materialLibraries));

    start = Clock::now();
    if (options.output == "-") {
        if (const int error = WriteAll(kStandardOutput, document)) {
            throw std::runtime_error(std::string("cannot write standard output: ") + std::strerror(error));
        }
    } else {
        AtomicFile file(options.output);
        if (const int error = WriteAll(file.fd(), document)) file.Fail(error);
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
