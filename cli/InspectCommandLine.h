// The inspect subcommand of the command line, beside melt.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/InspectOptions.h"

// Adds the subcommand and its options to app, filling options as it parses.
CLI::App* AddInspectCommand(CLI::App& app, InspectOptions& options);
