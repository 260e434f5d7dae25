// --stats-format json: the --stats keys of one file as one JSON object on a
// line of its own, with the input and output names beside them.
#pragma once

#include <cstdio>
#include <string>

#include "cli/MeltStatistics.h"

void PrintStatisticsJson(std::FILE* out, const MeltStatistics& statistics, const std::string& input,
                         const std::string& output);

// TEXT as a JSON string, quotes included. Bytes that are no UTF-8 become
// U+FFFD: a file name need not be text, and JSON must be.
std::string JsonString(const std::string& text);
