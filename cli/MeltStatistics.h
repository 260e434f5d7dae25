// What --stats reports, one key=value a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/PhaseClock.h"
#include "mesh/WeldRule.h"

struct MeltStatistics {
    double readMilliseconds = 0;
    // The run's phases: the subdivision, then the passes.
    std::vector<PhaseClock::Phase> phases;
    double writeMilliseconds = 0;
    std::size_t verticesIn = 0;
    std::size_t facesIn = 0;
    std::size_t verticesOut = 0;
    std::size_t facesOut = 0;
    std::int64_t merged = 0;
    WeldStatistics welds;
    std::int32_t maxValence = 0;
    long peakResidentKilobytes = 0;
    std::string resultHash;  // cli/ResultHash.h
};

// The phases' times as --stats names them: divide_ms is 0 when no
// subdivision ran; pass_ms holds one time per pass.
struct PhaseTimes {
    double divideMilliseconds = 0;
    std::vector<double> passMilliseconds;
};
PhaseTimes TimesOfThePhases(const MeltStatistics& statistics);

// The peak resident set of this process so far: getrusage, or the peak
// working set on Windows.
long PeakResidentKilobytes();

// pass_ms appears once per pass.
void PrintStatistics(std::FILE* out, const MeltStatistics& statistics);

// The warning that the key rule merged points at different positions, or
// nothing when it merged none.
void WarnOfKeyWelds(std::FILE* out, const WeldStatistics& welds);
