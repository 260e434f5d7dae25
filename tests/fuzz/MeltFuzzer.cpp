// Any bytes as an OBJ file. A file that reads must write back to text that
// reads to the same mesh; a small one is then melted, and the run must end in
// a result that writes and reads again, or in a clear error: the run's own,
// or the writer's refusal of a coordinate that overflowed.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Exception.h"
#include "cli/HostMelt.h"
#include "host/objmesh/ObjMesh.h"
#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "parallel/WorkerPool.h"

namespace {

// Keeps every input fast: the subdivision makes one quad per corner.
constexpr std::size_t kMaxMeltCorners = 4096;
constexpr int kMaxPasses = 2;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameUV(const ObjTextureCoordinate& a, const ObjTextureCoordinate& b) {
    return SameBits(a.u, b.u) && SameBits(a.v, b.v);
}

std::string_view MaterialName(const ObjDocument& document, std::uint16_t material) {
    return material < document.materials.size() ? std::string_view(document.materials[material]) : kObjDefaultMaterial;
}

std::string Written(const ObjDocument& document) {
    std::ostringstream out;
    WriteObj(out, document);
    return out.str();
}

void CheckSameMesh(const ObjDocument& a, const ObjDocument& b) {
    Check(a.materialLibraries == b.materialLibraries);
    Check(a.positions.size() == b.positions.size() && a.faces.size() == b.faces.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        const ObjPosition& p = a.positions[i];
        const ObjPosition& q = b.positions[i];
        Check(SameBits(p.x, q.x) && SameBits(p.y, q.y) && SameBits(p.z, q.z));
    }
    // Texture coordinates compare by the value at each corner: the writer
    // writes each distinct one once, in order of first use, and none that no
    // face uses.
    const bool withUVs = !a.uvs.empty() && !a.faces.empty();
    Check(withUVs == (!b.uvs.empty() && !b.faces.empty()));
    for (std::size_t f = 0; f < a.faces.size(); ++f) {
        const std::vector<ObjCorner>& corners = a.faces[f].corners;
        const std::vector<ObjCorner>& others = b.faces[f].corners;
        Check(corners.size() == others.size());
        for (std::size_t c = 0; c < corners.size(); ++c) {
            Check(corners[c].vertex == others[c].vertex);
            // Without a uv array the uv indices mean nothing.
            if (withUVs) Check(SameUV(a.uvs[corners[c].uv], b.uvs[others[c].uv]));
        }
        Check(MaterialName(a, a.faces[f].material) == MaterialName(b, b.faces[f].material));
    }
}

// Two threads, started once: the reader and the writer in pieces as small as
// a byte or an element must give what one pass gives.
WorkerPool& TwoThreads() {
    static WorkerPool workers(2);
    return workers;
}

void CheckSameNotes(const ObjDocument& a, const ObjDocument& b) {
    Check(a.materials == b.materials && a.leadingDefaultMaterial == b.leadingDefaultMaterial);
    Check(a.names == b.names && a.skipped == b.skipped);
    Check(a.normals == b.normals && a.smoothingGroups == b.smoothingGroups);
    Check(a.uvs.size() == b.uvs.size());
}

void CheckReadInPieces(std::string_view text, const ObjDocument* whole, const std::string& error) {
    const std::size_t pieceBytes = 1 + std::hash<std::string_view>{}(text) % 64;
    try {
        const ObjDocument pieces = ParseObjInPieces(text, "fuzz.obj", TwoThreads(), pieceBytes);
        Check(whole != nullptr);
        CheckSameMesh(pieces, *whole);
        CheckSameNotes(pieces, *whole);
    } catch (const ObjError& e) {
        Check(whole == nullptr && error == e.what());
    }
}

std::size_t CornerCount(const ObjDocument& document) {
    std::size_t corners = 0;
    for (const ObjFace& face : document.faces) corners += face.corners.size();
    return corners;
}

// The switches and sliders, from the input so that the fuzzer explores them too.
MeltOptions OptionsFor(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>{}(text);
    MeltOptions options;
    options.quiet = true;
    options.subdivide = (hash & 1) == 0;
    options.smooth = (hash & 2) == 0;
    options.passes = static_cast<int>((hash >> 2) % (kMaxPasses + 1));
    options.tension = static_cast<int>((hash >> 4) % 101);
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ObjDocument document;
    try {
        document = ParseObj(text, "fuzz.obj");
    } catch (const ObjError& e) {
        CheckReadInPieces(text, nullptr, e.what());
        return 0;
    }
    CheckReadInPieces(text, &document, "");
    const std::string written = Written(document);
    CheckSameMesh(document, ParseObj(written, "written.obj"));
    {
        std::ostringstream out;
        WriteObjInPieces(out, document, {}, TwoThreads(), 1 + document.faces.size() % 5);
        Check(out.str() == written);
    }
    if (CornerCount(document) > kMaxMeltCorners) return 0;

    ProgressLine progress(nullptr);
    PhaseClock phases;
    WorkerPool workers(1);
    ObjDocument melted;
    try {
        melted = vornhost::ObjFromMesh(
            MeltInHost(vornhost::MeshFromObj(document), OptionsFor(text), workers, progress, phases).mesh,
            document.materialLibraries);
    } catch (const Exception&) {
        return 0;  // the run's report of a mesh it cannot take
    }
    std::string meltedText;
    try {
        meltedText = Written(melted);
    } catch (const std::invalid_argument&) {
        return 0;  // the writer's report of a coordinate that OBJ cannot carry
    }
    CheckSameMesh(melted, ParseObj(meltedText, "melted.obj"));
    return 0;
}
