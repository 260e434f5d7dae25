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
#include "cli/BatchRun.h"
#include "cli/FdOutputBuffer.h"
#include "cli/FileAccess.h"
#include "cli/HostMelt.h"
#include "cli/InputMesh.h"
#include "cli/Interrupt.h"
#include "cli/MeltStatistics.h"
#include "cli/OtherFormats.h"
#include "cli/PreviewPicture.h"
#include "cli/ResultHash.h"
#include "cli/StatisticsJson.h"
#include "host/objmesh/ObjMesh.h"
#include "host/scene/SystemMemory.h"
#include "obj/CarriedObj.h"
#include "obj/MaterialLibraryPaths.h"
#include "obj/ObjWriter.h"
#include "obj/PlacedNames.h"
#include "parallel/WorkerPool.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns the errno of a failed write, or 0. The OBJ form is written when
// there is one; otherwise the mesh in the other format.
int WriteAll(int fd, const ObjDocument* document, const vornhost::MeshData& mesh, MeshFormat format,
             const MeltOptions& options, WorkerPool& workers) {
    if (document == nullptr) return WriteOtherFormat(fd, format, mesh, options.quiet);
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
        WriteObj(out, *document, {options.shareUVs}, &workers);
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string("the result has no OBJ form: ") + e.what());
    }
    return buffer.error();
}

std::vector<ObjNameStatement> NamesOfTheResult(const MeltOptions& options, const CarriedObj& carried,
                                               std::size_t resultFaces) {
    std::optional<std::vector<ObjNameStatement>> placed = PlacedNames(carried, options.subdivide, resultFaces);
    if (placed) return std::move(*placed);
    Warn(options.quiet, "the output drops the object and group names (o, g): the result's faces are not in runs");
    return {};
}

// The result as an OBJ document, with what it keeps of its source file.
ObjDocument ObjOfTheResult(const vornhost::MeshData& mesh, const CarriedObj& carried, const MeltOptions& options,
                           WorkerPool& workers) {
    ObjDocument document = vornhost::ObjFromMesh(
        mesh, RelocatedMaterialLibraries(carried.materialLibraries, options.input, options.output), &workers);
    document.leadingDefaultMaterial = carried.leadingDefaultMaterial;
    if (!carried.names.empty()) document.names = NamesOfTheResult(options, carried, document.faces.size());
    return document;
}

}  // namespace

MeltOutcome RunMeltCommand(const MeltOptions& options) {
    InstallInterruptHandler();
    UseBinaryStandardStreams();
    // The run frees hundreds of megabytes just before it asks for as many again.
    vornhost::KeepFreedMemory();
    MeltStatistics statistics;

    // Shared by the reading, the melt and the writing.
    WorkerPool workers(options.threads);
    Clock::time_point start = Clock::now();
    std::optional<InputMesh> input = ReadInputMesh(options.input, options.quiet, options.inputFormat, &workers);
    if (!input || InterruptRequested()) return MeltOutcome::Interrupted;
    vornhost::MeshData& source = input->mesh;
    const CarriedObj& carried = input->carried;
    statistics.readMilliseconds = MillisecondsSince(start);
    statistics.verticesIn = source.positions.size();
    statistics.facesIn = source.faces.size();

    const bool terminal = !options.quiet && StandardErrorIsTerminal();
    ProgressLine progress(terminal ? stderr : nullptr);
    PhaseClock phases;
    // Only the preview needs the source after the run.
    HostMeltResult melted = MeltInHost(options.preview.empty() ? std::move(source) : vornhost::MeshData(source),
                                       options, workers, progress, phases);
    if (InterruptRequested()) return MeltOutcome::Interrupted;
    statistics.phases = phases.phases();
    statistics.merged = melted.merged;
    statistics.maxValence = melted.maxValence;
    statistics.welds = melted.welds;
    if (!options.quiet && options.weld.kind == WeldRule::Kind::Key) WarnOfKeyWelds(stderr, melted.welds);
    statistics.verticesOut = melted.mesh.positions.size();
    statistics.facesOut = melted.mesh.faces.size();
    // The result as the host held it: the OBJ form below may share its uvs.
    if (options.stats) statistics.resultHash = ResultHash(melted.mesh, &workers);
    // Only an OBJ output needs the result's OBJ form, a second copy of it.
    const MeshFormat outputFormat = ChosenFormat(options.output, options.outputFormat);
    std::optional<ObjDocument> document;
    if (outputFormat == MeshFormat::Obj) {
        document = ObjOfTheResult(melted.mesh, carried, options, workers);
        // Its room serves the writing; only the preview reads the mesh again.
        if (options.preview.empty()) melted.mesh = vornhost::MeshData{};
    }
    const ObjDocument* objForm = document ? &*document : nullptr;

    start = Clock::now();
    if (options.output == "-") {
        WidenPipe(kStandardOutput);
        if (const int error = WriteAll(kStandardOutput, objForm, melted.mesh, outputFormat, options, workers)) {
            throw std::runtime_error(std::string("cannot write standard output: ") + std::strerror(error));
        }
    } else {
        AtomicFile file(options.output);
        if (const int error = WriteAll(file.fd(), objForm, melted.mesh, outputFormat, options, workers))
            file.Fail(error);
        if (InterruptRequested()) return MeltOutcome::Interrupted;
        file.Commit();
    }
    statistics.writeMilliseconds = MillisecondsSince(start);
    if (!options.preview.empty()) WritePreviewPicture(options.preview, source, melted.mesh);

    if (options.stats) {
        statistics.peakResidentKilobytes = PeakResidentKilobytes();
        if (options.statisticsFormat == StatisticsFormat::Json) {
            PrintStatisticsJson(stderr, statistics, options.input, options.output);
        } else {
            PrintStatistics(stderr, statistics);
        }
    }
    if (options.batchFile >= 0) ReportBatchFileCounts(statistics.facesIn, statistics.facesOut);
    return MeltOutcome::Done;
}
