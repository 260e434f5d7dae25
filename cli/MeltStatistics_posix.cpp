/*
 * Reads the kernel's resource accounting for this process, child processes excluded.
 */
#include <sys/resource.h>

#include "cli/MeltStatistics.h"

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kilobytes on Linux
}
