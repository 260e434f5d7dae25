#include "MeltCommand.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include "AtomicFile.h"
#include "FdOutputBuffer.h"
#include "FileAccess.h"
#include "HostMelt.h"
#include "InputText.h"
#include "Interrupt.h"
#include "MeltStatistics.h"
#include "ObjReader.h"
#include "ObjWriter.h"
#include "PreviewPicture.h"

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

}  // namespace

MeltOutcome RunMeltCommand(const MeltOptions& options) {
    InstallInterruptHandler();
    UseBinaryStandardStreams();
    MeltStatistics statistics;

    Clock::time_point start = Clock::now();
    ObjDocument document = ParseObj(ReadInputText(options.input), InputDisplayName(options.input));
    statistics.readMilliseconds = MillisecondsSince(start);
    statistics.verticesIn = document.mesh.positions.size();
    statistics.facesIn = document.mesh.faces.size();
    if (InterruptRequested()) return MeltOutcome::Interrupted;

    // Kept only for the picture: the melt itself needs no copy.
    const vornhost::MeshData source = options.preview.empty() ? vornhost::MeshData{} : document.mesh;
    const bool terminal = !options.quiet && StandardErrorIsTerminal();
    ProgressLine progress(terminal ? stderr : nullptr);
    PhaseClock phases;
    HostMeltResult melted = MeltInHost(document.mesh, options, progress, phases);
    if (InterruptRequested()) return MeltOutcome::Interrupted;
    document.mesh = std::move(melted.mesh);
    statistics.phases = phases.phases();
    statistics.merged = melted.merged;
    statistics.maxValence = melted.maxValence;
    statistics.verticesOut = document.mesh.positions.size();
    statistics.facesOut = document.mesh.faces.size();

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
    if (!options.preview.empty()) WritePreviewPicture(options.preview, source, document.mesh);

    if (options.stats) {
        statistics.peakResidentKilobytes = PeakResidentKilobytes();
        PrintStatistics(stderr, statistics);
    }
    return MeltOutcome::Done;
}
