// The command line of `vornsh melt`.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/InspectOptions.h"
#include "formats/MeshFormat.h"
#include "mesh/WeldRule.h"

enum class StatisticsFormat { KeyValue, Json };

struct MeltOptions {
    std::string input;    // "-": standard input; the one file this process melts
    std::string output;   // "-": standard output
    std::string preview;  // PNG of source and result side by side, "-": standard output; empty: none
    int passes = 1;
    int tension = 0;  // percent
    bool subdivide = true;
    bool smooth = true;
    bool quiet = false;
    bool stats = false;
    WeldRule weld;                                                   // --weld
    bool keepBorders = false;                                        // --keep-borders
    bool shareUVs = true;                                            // each distinct texture coordinate written once
    int threads = 1;                                                 // --threads: the parser's default is the machine's
    StatisticsFormat statisticsFormat = StatisticsFormat::KeyValue;  // --stats-format
    // --format and --output-format; none: by the file's extension.
    std::optional<MeshFormat> inputFormat;
    std::optional<MeshFormat> outputFormat;

    // A batch: every input named, melted into outputFolder by one child
    // process each (cli/BatchRun.h), jobs of them at a time.
    std::vector<std::string> inputs;
    std::string outputFolder;  // --output-dir; empty: one input, written to output
    int jobs = 1;
    // A child of a batch: the whole batch's command line and the hidden
    // --batch-file N, which makes input the Nth file and output its place in
    // outputFolder. -1: not a child.
    int batchFile = -1;

    bool IsBatch() const { return !outputFolder.empty() && batchFile < 0; }
};

// What the command line asks for when it asks for no run.
struct HelpRequest {
    std::string text;
};
struct UsageError {
    std::string message;
};

using ParsedCommandLine = std::variant<MeltOptions, InspectOptions, HelpRequest, UsageError>;

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
