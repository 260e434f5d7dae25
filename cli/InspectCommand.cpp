/*
 * The command reads the input, analyses its topology, predicts the melt, and only then forms the
 * whole report and writes it in one call. An interrupt during the reading or the prediction
 * therefore returns with standard output still empty.
 */
#include "cli/InspectCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/MeshTopology.h"
#include "cli/FileAccess.h"
#include "cli/InputMesh.h"
#include "cli/InputText.h"
#include "cli/InspectPrediction.h"
#include "cli/InspectReport.h"
#include "cli/Interrupt.h"
#include "parallel/WorkerPool.h"

MeltOutcome RunInspectCommand(const InspectOptions& options) {
    InstallInterruptHandler();
    // The report's lines end in \n on every build, as the melt's output does.
    UseBinaryStandardStreams();
    std::optional<InputMesh> input = ReadInputMesh(options.input, options.quiet);
    if (!input || InterruptRequested()) return MeltOutcome::Interrupted;

    InspectReport report;
    report.input = InputDisplayName(options.input);
    report.options = options;
    // This has to precede the prediction, which takes the mesh by move.
    report.topology = AnalyseTopology(input->mesh);
    WorkerPool workers(options.threads);
    std::optional<InspectPrediction> prediction = PredictMelt(std::move(input->mesh), options, workers);
    if (!prediction) return MeltOutcome::Interrupted;
    report.prediction = std::move(*prediction);

    const std::string text = options.json ? JsonReport(report) : TextReport(report);
    // fwrite may only fill the stdio buffer, so a full disk can first show at the flush; both
    // results count as the write's.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        throw std::runtime_error(std::string("cannot write standard output: ") + std::strerror(errno));
    }
    return MeltOutcome::Done;
}
