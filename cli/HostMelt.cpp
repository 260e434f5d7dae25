#include "cli/HostMelt.h"

#include <optional>
#include <stdexcept>

#include "cli/CommandLineMelt.h"
#include "host/inprocess/InProcessHost.h"
#include "host/scene/Host.h"

HostMeltResult MeltInHost(const vornhost::MeshData& mesh, const MeltOptions& options, ProgressLine& progress,
                          PhaseClock& phases) {
    vornhost::Host& host = vornhost::CurrentHost();
    host.Reset();
    host.AddToScene(host.CreatePolyhedron(mesh), true);
    vornsh::BindInProcessHostApi();

    CommandLineMelt run(options, progress, phases);
    run.Melt();

    std::optional<vornhost::MeshData> result = host.ReadPolyhedron(host.selection());
    if (!result) throw std::runtime_error("the run left no polyhedron selected");
    if (mesh.uvs.empty()) result->uvs.clear();
    return {std::move(*result), run.LastDivide().mergedPoints, run.LargestRing(), run.LastDivide().welds};
}
