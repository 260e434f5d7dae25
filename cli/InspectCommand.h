// `vornsh inspect`: reads the input as melt does, and prints a report of the
// mesh with what melt will make of it under the options given.
#pragma once

#include "cli/InspectOptions.h"
#include "cli/MeltCommand.h"

// Throws as RunMeltCommand does for bad input and failed runs; nothing is
// printed on standard output then, nor when Ctrl-C interrupts.
MeltOutcome RunInspectCommand(const InspectOptions& options);
