// Any bytes as a PLY, STL or OFF text file (the first byte chooses), through
// this project's readers only; assimp's are its own. A file that reads must
// hold only corners that exist, and must come back with the same positions,
// bit for bit, from every writer and reader.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ForeignMesh.h"
#include "formats/FormatError.h"
#include "formats/OffFile.h"
#include "formats/PlyFile.h"
#include "formats/StlFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool CornersExist(const vornhost::MeshData& mesh) {
    for (const vornhost::MeshFace& face : mesh.faces) {
        if (face.corners.size() < 3) return false;
        for (const vornhost::MeshCorner& corner : face.corners) {
            if (corner.vertex < 0 || static_cast<std::size_t>(corner.vertex) >= mesh.positions.size()) return false;
            if (!mesh.uvs.empty() && (corner.uv < 0 || static_cast<std::size_t>(corner.uv) >= mesh.uvs.size())) {
                return false;
            }
        }
    }
    return true;
}

// The positions the corners use, in order of first use, by their bits.
std::vector<std::uint32_t> UsedPositionBits(const vornhost::MeshData& mesh) {
    std::vector<bool> seen(mesh.positions.size(), false);
    std::vector<std::uint32_t> bits;
    for (const vornhost::MeshFace& face : mesh.faces) {
        for (const vornhost::MeshCorner& corner : face.corners) {
            if (seen[static_cast<std::size_t>(corner.vertex)]) continue;
            seen[static_cast<std::size_t>(corner.vertex)] = true;
            const Vec3f& p = mesh.positions[static_cast<std::size_t>(corner.vertex)];
            for (const float value : {p.x, p.y, p.z}) bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
    }
    return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    vornhost::MeshData mesh;
    try {
        switch (data[0] % 3) {
            case 0: mesh = ReadTextPly(bytes, "fuzz"); break;
            case 1: mesh = ReadTextStl(bytes, "fuzz"); break;
            default: mesh = ReadOff(bytes, "fuzz");
        }
    } catch (const FormatError&) {
        return 0;
    }
    Check(CornersExist(mesh));
    if (mesh.faces.empty() || mesh.faces.size() > 4096) return 0;
    const std::vector<std::uint32_t> used = UsedPositionBits(mesh);
    for (const MeshFormat written : {MeshFormat::Ply, MeshFormat::PlyBinary, MeshFormat::Stl, MeshFormat::StlBinary,
                                     MeshFormat::Off, MeshFormat::Gltf, MeshFormat::Glb}) {
        std::ostringstream out;
        WriteForeignMesh(out, written, mesh);
        const vornhost::MeshData back = ReadForeignMesh(written, out.str(), "-", "written");
        Check(CornersExist(back));
        Check(UsedPositionBits(back) == used);
    }
    return 0;
}
