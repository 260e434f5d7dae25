/*
 * The prediction runs the subdivision once or twice. The key rule runs every time for its weld
 * figures, and the given rule runs as well when it is another one and subdivision is wanted. The
 * predicted result comes from the run that matches the options, or from the input's own counts
 * when nothing is to be subdivided. Smoothing passes are not run; they only decide how the array
 * bytes are computed.
 */
#include "cli/InspectPrediction.h"

#include <utility>

#include "analysis/DistinctUVs.h"
#include "bridge/Exception.h"
#include "cli/FileAccess.h"
#include "cli/HostMelt.h"
#include "cli/Interrupt.h"
#include "cli/MeltOptions.h"
#include "cli/PhaseClock.h"
#include "cli/ProgressLine.h"
#include "mesh/MeshErrors.h"

namespace {

// The subdivision alone, as melt runs it.
std::optional<HostMeltResult> Divide(vornhost::MeshData mesh, const InspectOptions& options, const WeldRule& weld,
                                     WorkerPool& workers) {
    MeltOptions divide;
    divide.subdivide = true;
    divide.smooth = false;
    divide.quiet = true;
    divide.weld = weld;
    divide.threads = options.threads;
    ProgressLine progress(!options.quiet && StandardErrorIsTerminal() ? stderr : nullptr);
    PhaseClock phases;
    HostMeltResult divided = MeltInHost(std::move(mesh), divide, workers, progress, phases);
    // The result has no mark for a cancelled run, so the interrupt flag is asked before its counts
    // are used.
    if (InterruptRequested()) return std::nullopt;
    return divided;
}

bool PassesRun(const InspectOptions& options) { return options.smooth && options.passes > 0; }

PredictedResult Undivided(const vornhost::MeshData& mesh) {
    PredictedResult result;
    result.vertices = mesh.positions.size();
    result.faces = mesh.faces.size();
    result.uvs = mesh.uvs.size();
    result.writtenUVs = DistinctUVs(mesh);
    std::uint64_t corners = 0;
    // Faces may differ in corner count, so the corners are summed: two triangles and a quad give
    // 10.
    for (const vornhost::MeshFace& face : mesh.faces) corners += face.corners.size();
    // The host's copy of the input, or a pass's copy of that.
    result.bytes = ExactArrayBytes(result.vertices, result.uvs, result.faces, corners);
    return result;
}

PredictedResult Divided(const HostMeltResult& divided, bool passesRun) {
    const vornhost::MeshData& mesh = divided.mesh;
    PredictedResult result;
    result.vertices = mesh.positions.size();
    result.faces = mesh.faces.size();
    result.uvs = mesh.uvs.size();
    result.writtenUVs = DistinctUVs(mesh);
    // The host holds four per quad whether or not the input had any.
    const std::uint64_t hostUVs = 4 * result.faces;
    // For 24 quads both the texture coordinates and the corners number 96 in a pass's copy; the
    // subdivision's own polyhedron has its own formula for the spare room it keeps.
    result.bytes = passesRun ? ExactArrayBytes(result.vertices, hostUVs, result.faces, 4 * result.faces)
                             : DividedArrayBytes(result.vertices, hostUVs, result.faces);
    return result;
}

}  // namespace

std::optional<InspectPrediction> PredictMelt(vornhost::MeshData mesh, const InspectOptions& options,
                                             WorkerPool& workers) {
    InspectPrediction prediction;
    // Counted here because the first run below may take the mesh away.
    if (!options.subdivide) prediction.result = Undivided(mesh);
    const bool keyed = options.weld.kind == WeldRule::Kind::Key;
    // The last run takes the mesh, as melt's does: in a 32-bit process the
    // host's copy needs the room.
    const bool ruleRuns = options.subdivide && !keyed;
    try {
        // The mesh is copied only when a second run needs it; otherwise this run is the last and
        // takes it.
        const std::optional<HostMeltResult> byKey =
            Divide(ruleRuns ? vornhost::MeshData(mesh) : std::move(mesh), options, WeldRule::Key(), workers);
        if (!byKey) return std::nullopt;
        prediction.keyWelds = byKey->welds;
        // With --no-subdivide the result counted from the input stays, and this run gives only the
        // weld figures.
        if (keyed && options.subdivide) prediction.result = Divided(*byKey, PassesRun(options));
    } catch (const EOutOfMemory&) {
        // Running out of memory says nothing about the key rule, so it must not end up as
        // keyWeldError.
        throw;
    } catch (const Exception& e) {
        // Only a melt by the key rule fails with it.
        if (keyed && options.subdivide) throw;
        // keyWelds keeps its defaults, and the prediction goes on: with --weld exact, the second
        // run still supplies the result.
        prediction.keyWeldError = std::string(e.ClassName()) + ": " + e.Message();
    }
    if (ruleRuns) {
        const std::optional<HostMeltResult> byRule = Divide(std::move(mesh), options, options.weld, workers);
        if (!byRule) return std::nullopt;
        prediction.result = Divided(*byRule, PassesRun(options));
    }
    return prediction;
}
