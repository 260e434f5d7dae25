// What a benchmark reports of memory: the process's peak resident size and
// the bytes of the host arrays that a polyhedron holds.
#pragma once

#include <cstddef>

#include "mesh/MeltCore.h"
#include "tsxapi/TsxApi.h"

namespace benchfigures {

// Starts a new peak at the current resident size, where the kernel allows it
// (Linux: /proc/self/clear_refs); false otherwise, leaving the process's peak.
bool RestartPeakResident();
// getrusage's ru_maxrss, in bytes.
size_t PeakResidentBytes();

// The bytes of the polyhedron's vertex, texture-coordinate and face pointer
// arrays, its face records and its corner arrays of cornerCount records.
size_t HostArrayBytes(tsxHandle polyhedron);
// The same for a subdivision's result as QuadDiv allocates it: one spare
// vertex, and corner arrays of five records.
size_t DividedHostArrayBytes(const DivideStatistics& divide);

}  // namespace benchfigures
