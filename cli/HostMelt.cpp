#include "cli/HostMelt.h"

#include <optional>
#include <stdexcept>

#include "cli/CommandLineMelt.h"
#include "host/inprocess/InProcessHost.h"
#include "host/scene/Host.h"
#include "host/scene/KeptMemory.h"

HostMeltResult MeltInHost(vornhost::MeshData mesh, const MeltOptions& options, WorkerPool& workers,
                          ProgressLine& progress, PhaseClock& phases) {
    vornhost::Host& host = vornhost::CurrentHost();
    host.Reset();
    host.AddToScene(host.CreatePolyhedron(mesh), true);
    const bool withUVs = !mesh.uvs.empty();
    // The host holds its own copy; in a 32-bit process the run needs the room.
    mesh = vornhost::MeshData{};
    vornsh::BindInProcessHostApi();

    HostMeltResult melted;
    {
        // The host copies and computes adjacencies on the run's threads too,
        // for the run only: the pool is the caller's.
        struct HostWorkers {
            explicit HostWorkers(WorkerPool& workers) { vornhost::CurrentHost().SetWorkers(&workers); }
            ~HostWorkers() { vornhost::CurrentHost().SetWorkers(nullptr); }
        } hostWorkers(workers);
        // The run's working lists go back before the result is read out.
        CommandLineMelt run(options, progress, phases);
        run.SetWorkers(&workers);
        run.Melt();
        melted.merged = run.LastDivide().mergedPoints;
        melted.maxValence = run.LargestRing();
        melted.welds = run.LastDivide().welds;
    }
    // What the host keeps for another run serves the result's arrays.
    vornhost::GiveBackKeptMemory();
    std::optional<vornhost::MeshData> result = host.ReadPolyhedron(host.selection());
    // And the scene's arrays before the caller converts it: in a 32-bit
    // process the copies would not fit beside each other.
    host.Reset();
    vornhost::GiveBackKeptMemory();
    if (!result) throw std::runtime_error("the run left no polyhedron selected");
    if (!withUVs) result->uvs.clear();
    melted.mesh = std::move(*result);
    return melted;
}
