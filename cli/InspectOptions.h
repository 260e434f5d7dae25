// The command line of `vornsh inspect`: the input, the report's form, and the
// melt options that decide what the predicted result is.
#pragma once

#include <string>

#include "mesh/WeldRule.h"

struct InspectOptions {
    std::string input;  // "-": standard input
    bool json = false;  // --format json
    bool quiet = false;
    int threads = 1;  // --threads: the parser's default is the machine's
    // As melt takes them. The passes change no count, but whether the result
    // is the subdivision's own polyhedron or a pass's copy of it, which holds
    // its arrays in less room.
    bool subdivide = true;
    bool smooth = true;
    int passes = 1;
    WeldRule weld;
    std::string weldText = "key";  // as given, for the report
};
