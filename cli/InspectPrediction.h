// What a melt with given options will make of a mesh, found by running the
// subdivision itself in the in-process host: the points merge exactly as in
// the melt, by the same code over the same values, which no count derived
// from the input alone could promise (the key rule merges by where points
// sit, and midpoints and centroids are rounded through decimal text first).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/HostArrayBytes.h"
#include "cli/InspectOptions.h"
#include "host/scene/MeshData.h"
#include "mesh/WeldRule.h"
#include "parallel/WorkerPool.h"

struct PredictedResult {
    std::uint64_t vertices = 0;
    std::uint64_t faces = 0;
    std::uint64_t uvs = 0;         // none when the input has none
    std::uint64_t writtenUVs = 0;  // each distinct pair once, as the output shares them
    HostArrayBytes bytes;
};

struct InspectPrediction {
    // What the default weld (the vertex key) merges that is not the same
    // position; when it cannot key the mesh, why, and no figures.
    WeldStatistics keyWelds;
    std::string keyWeldError;
    PredictedResult result;
};

// None when Ctrl-C cancelled a subdivision. Throws as MeltInHost does; a
// failure of the key rule only when the options ask for it. The mesh is gone
// once the host holds it, as in MeltInHost.
std::optional<InspectPrediction> PredictMelt(vornhost::MeshData mesh, const InspectOptions& options,
                                             WorkerPool& workers);
