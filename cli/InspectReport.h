// The report of `vornsh inspect`, as plain text or as one JSON object.
#pragma once

#include <string>

#include "analysis/MeshTopology.h"
#include "cli/InspectOptions.h"
#include "cli/InspectPrediction.h"

struct InspectReport {
    std::string input;  // the name messages give the input
    MeshTopology topology;
    InspectPrediction prediction;
    InspectOptions options;
};

// Lines of "name: value", ending in a newline.
std::string TextReport(const InspectReport& report);
// One object, keys in snake case, ending in a newline; the input's name
// escaped (bytes that are not UTF-8 as \u00XX, so the text stays valid).
std::string JsonReport(const InspectReport& report);
