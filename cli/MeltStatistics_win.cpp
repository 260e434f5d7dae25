/*
 * Takes the peak from the system's process counters, 0 when the query fails.
 */
#include <windows.h>

#include <psapi.h>

#include "cli/MeltStatistics.h"

long PeakResidentKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    // Dividing before the cast keeps 3 GiB, as 3145728, within Windows' 32-bit long.
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}
