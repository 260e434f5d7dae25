/*
 * Turns a run's collected statistics into text for a stream that the caller passes. The timed
 * phases are first split into one summed subdivision time and a list of pass times, which the
 * printer then puts between the read and write times, ahead of the counts and the hash. The weld
 * warning is independent of that report and needs only the weld counts.
 */
#include "cli/MeltStatistics.h"

#include <cinttypes>

PhaseTimes TimesOfThePhases(const MeltStatistics& s) {
    PhaseTimes times;
    for (const PhaseClock::Phase& timed : s.phases) {
        // Dividing phases add up to one number, while the others keep their own entries in running
        // order: a dividing phase of 5 ms followed by passes of 7 and 6 ms gives 5 and {7, 6}.
        if (timed.phase.IsDividing()) {
            times.divideMilliseconds += timed.milliseconds;
        } else {
            times.passMilliseconds.push_back(timed.milliseconds);
        }
    }
    return times;
}

void PrintStatistics(std::FILE* out, const MeltStatistics& s) {
    const PhaseTimes times = TimesOfThePhases(s);
    std::fprintf(out, "read_ms=%.3f\n", s.readMilliseconds);
    std::fprintf(out, "divide_ms=%.3f\n", times.divideMilliseconds);
    for (const double milliseconds : times.passMilliseconds) std::fprintf(out, "pass_ms=%.3f\n", milliseconds);
    std::fprintf(out, "write_ms=%.3f\n", s.writeMilliseconds);
    std::fprintf(out, "vertices_in=%zu\n", s.verticesIn);
    std::fprintf(out, "faces_in=%zu\n", s.facesIn);
    std::fprintf(out, "vertices_out=%zu\n", s.verticesOut);
    std::fprintf(out, "faces_out=%zu\n", s.facesOut);
    std::fprintf(out, "merged=%" PRId64 "\n", s.merged);
    std::fprintf(out, "welded=%" PRId64 "\n", s.welds.welded);
    // Nine significant digits instead of fixed decimals, so that a tiny distance does not print as
    // zero.
    std::fprintf(out, "weld_max_distance=%.9g\n", static_cast<double>(s.welds.maxDistance));
    std::fprintf(out, "max_valence=%" PRId32 "\n", s.maxValence);
    std::fprintf(out, "peak_rss_mb=%.1f\n", static_cast<double>(s.peakResidentKilobytes) / 1024.0);
    std::fprintf(out, "result_hash=%s\n", s.resultHash.c_str());
}

void WarnOfKeyWelds(std::FILE* out, const WeldStatistics& welds) {
    if (welds.welded == 0) return;
    std::fprintf(out,
                 "vornsh: the vertex key merged %" PRId64
                 " point%s into vertices at other positions, up to %.3g apart in "
                 "a coordinate; --weld exact keeps them apart\n",
                 welds.welded, welds.welded == 1 ? "" : "s", static_cast<double>(welds.maxDistance));
}
