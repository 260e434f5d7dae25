// One melt in the in-process host: the mesh goes in as the current selection,
// the API is bound, the run works on it, and the selection it leaves comes back.
#pragma once

#include <cstdint>

#include "cli/MeltOptions.h"
#include "cli/PhaseClock.h"
#include "cli/ProgressLine.h"
#include "host/scene/MeshData.h"
#include "mesh/WeldRule.h"
#include "parallel/WorkerPool.h"

struct HostMeltResult {
    vornhost::MeshData mesh;      // no uv array when the input had none
    std::int64_t merged = 0;      // subdivision points that joined an existing vertex
    std::int32_t maxValence = 0;  // the largest vertex ring of the smoothing passes
    WeldStatistics welds;         // what the weld rule merged that was not the same position
};

// Starts from an empty host and leaves it empty; the mesh is gone once the
// host holds it (move it in when it is not needed again). Throws the run's Exception, std::invalid_argument
// for a mesh the host cannot hold, std::runtime_error when the run leaves no
// polyhedron selected.
HostMeltResult MeltInHost(vornhost::MeshData mesh, const MeltOptions& options, WorkerPool& workers,
                          ProgressLine& progress, PhaseClock& phases);
