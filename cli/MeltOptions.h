// The command line of `vornsh melt`.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "formats/MeshFormat.h"
#include "mesh/WeldRule.h"

struct MeltOptions {
    std::string input;    // "-": standard input
    std::string output;   // "-": standard output
    std::string preview;  // PNG of source and result side by side, "-": standard output; empty: none
    int passes = 1;
    int tension = 0;  // percent
    bool subdivide = true;
    bool smooth = true;
    bool quiet = false;
    bool stats = false;
    WeldRule weld;             // --weld
    bool keepBorders = false;  // --keep-borders
    bool shareUVs = true;      // each distinct texture coordinate written once
    int threads = 1;           // --threads: the parser's default is the machine's

    // --format and --output-format; none: by the file's extension.
    std::optional<MeshFormat> inputFormat;
    std::optional<MeshFormat> outputFormat;
};

// What the command line asks for when it asks for no run.
struct HelpRequest {
    std::string text;
};
struct UsageError {
    std::string message;
};

using ParsedCommandLine = std::variant<MeltOptions, HelpRequest, UsageError>;

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
