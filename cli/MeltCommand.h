// `vornsh melt`: reads the OBJ input, melts its mesh in the in-process host,
// and writes the result, never leaving a partial output file behind.
#pragma once

#include "cli/MeltOptions.h"

enum class MeltOutcome { Done, Interrupted };

// Throws ObjError for bad input, the run's Exception when the run fails, and
// std::runtime_error for files that cannot be read or written.
MeltOutcome RunMeltCommand(const MeltOptions& options);
