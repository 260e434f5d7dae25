// `vornsh melt` of one file: reads the OBJ input, melts its mesh in the
// in-process host, and writes the result, never leaving a partial output file
// behind. A batch runs this once in each of its children (cli/BatchRun.h).
#pragma once

#include "cli/MeltOptions.h"

enum class MeltOutcome { Done, Interrupted };

// Throws ObjError for bad input, the run's Exception when the run fails, and
// std::runtime_error for files that cannot be read or written.
MeltOutcome RunMeltCommand(const MeltOptions& options);
