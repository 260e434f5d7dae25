/*
 * Recognises binary STL by its size, reads text STL and writes both forms. The reader is a small
 * state machine over the first word of each line; it welds the repeated points and gathers all
 * solids of the file into one mesh. The writer cuts polygons into fan triangles and computes a
 * normal for each, since the mesh's faces pass it none.
 */
#include "formats/StlFile.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "formats/FanTriangles.h"
#include "formats/FloatText.h"
#include "formats/LittleEndian.h"
#include "formats/PositionWeld.h"
#include "formats/TextLines.h"

namespace {

// The unit normal of the triangle, computed in float; a degenerate one gets 0 0 0.
Vec3f Normal(const Vec3f& a, const Vec3f& b, const Vec3f& c) {
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written as a negation so that a NaN length is caught too. An infinite length comes from
    // overflow in the squares, and dividing by it would not give a unit vector.
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 0};
    return {nx / length, ny / length, nz / length};
}

// Each number brings its own leading space, so the result can follow a keyword directly.
void AppendPoint(std::string& line, const Vec3f& p) {
    for (const float value : {p.x, p.y, p.z}) {
        line += ' ';
        AppendFloat(line, value);
    }
}

}  // namespace

bool IsBinaryStlFile(std::string_view bytes) {
    // 84 bytes are the 80 of the header and the 4 of the triangle count.
    if (bytes.size() < 84) return false;
    std::uint64_t count = 0;
    // The count is little-endian, so its bytes are taken from the highest, at 83, down to 80.
    for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(bytes[80 + i]);
    // A triangle takes 50 bytes: twelve floats and a two-byte field. With 12 triangles the file
    // must be 684 bytes long. The size decides rather than the first word, as a binary header may
    // also begin with "solid". The 64-bit count keeps the product from overflowing.
    return bytes.size() == 84 + 50 * count;
}

vornhost::MeshData ReadTextStl(std::string_view text, const std::string& name) {
    TextLines lines(text, name);
    vornhost::MeshData mesh;
    PositionWeld weld(mesh.positions);
    std::vector<std::string_view> words;
    if (!lines.Next(words)) lines.FailAtEnd("empty: no 'solid'");
    if (words[0] != "solid") lines.Fail("expected 'solid'");
    // What has been read so far, which decides the words allowed next. Solid is inside a solid but
    // outside a facet, LoopEnded waits for endfacet, and Between follows endsolid, where another
    // solid may start or the file may end.
    enum class Place { Solid, Facet, Loop, LoopEnded, Between } place = Place::Solid;
    vornhost::MeshFace face;
    while (lines.Next(words)) {
        const std::string_view word = words[0];
        // The normal on this line is not read.
        if (word == "facet" && place == Place::Solid) {
            place = Place::Facet;
        } else if (word == "outer" && place == Place::Facet) {
            place = Place::Loop;
            face.corners.clear();
        } else if (word == "vertex" && place == Place::Loop) {
            if (words.size() != 4) lines.Fail("a vertex needs three coordinates");
            face.corners.push_back(
                {weld.Add({lines.Float(words[1]), lines.Float(words[2]), lines.Float(words[3])}), 0});
        } else if (word == "endloop" && place == Place::Loop) {
            if (face.corners.size() < 3) lines.Fail("a facet needs 3 vertices or more");
            // The face is copied, so the one buffer serves all facets; "outer" clears it. A loop
            // of more than three vertices stays one polygon.
            mesh.faces.push_back(face);
            place = Place::LoopEnded;
        } else if (word == "endfacet" && place == Place::LoopEnded) {
            place = Place::Solid;
        } else if (word == "endsolid" && place == Place::Solid) {
            place = Place::Between;
        } else if (word == "solid" && place == Place::Between) {
            place = Place::Solid;
        } else {
            lines.Fail("unexpected '" + std::string(word.substr(0, 40)) + "'");
        }
    }
    if (place != Place::Between) lines.FailAtEnd("ends inside a solid (no endsolid)");
    return mesh;
}

void WriteStl(std::ostream& out, const vornhost::MeshData& mesh, bool binary) {
    // at() throws std::out_of_range for a corner whose vertex number has no position.
    const auto point = [&](const vornhost::MeshCorner& corner) -> const Vec3f& {
        return mesh.positions.at(static_cast<std::size_t>(corner.vertex));
    };
    std::string bytes;
    if (binary) {
        // The count comes before the triangles in the file, so it is worked out first: a fan over
        // n corners has n - 2 triangles, which makes 2 for a quad.
        std::uint64_t triangles = 0;
        for (const vornhost::MeshFace& face : mesh.faces) triangles += face.corners.size() - 2;
        if (triangles > 0xffffffffu) throw std::length_error("more triangles than binary STL can count");
        // A header that does not begin with "solid", so no reader takes it for text.
        bytes = "binary STL written by vornsh";
        // Padded to exactly 80 bytes, so that the count lands where IsBinaryStlFile looks for it.
        bytes.resize(80, ' ');
        AppendUint32(bytes, static_cast<std::uint32_t>(triangles));
        out << bytes;
    } else {
        out << "solid vornsh\n";
    }
    for (const vornhost::MeshFace& face : mesh.faces) {
        ForEachFanTriangle(face, [&](const auto& a, const auto& b, const auto& c) {
            // Taken from the triangle and not the whole polygon, so the parts of a bent polygon
            // each get their own normal.
            const Vec3f normal = Normal(point(a), point(b), point(c));
            bytes.clear();
            if (binary) {
                for (const Vec3f& p : {normal, point(a), point(b), point(c)}) {
                    AppendFloatBits(bytes, p.x);
                    AppendFloatBits(bytes, p.y);
                    AppendFloatBits(bytes, p.z);
                }
                // The two-byte field that closes each record, left at zero; it brings the 48 bytes
                // of floats to 50.
                AppendUint16(bytes, 0);
            } else {
                bytes += "facet normal";
                AppendPoint(bytes, normal);
                bytes += "\n outer loop\n";
                for (const Vec3f& p : {point(a), point(b), point(c)}) {
                    bytes += "  vertex";
                    AppendPoint(bytes, p);
                    bytes += '\n';
                }
                bytes += " endloop\nendfacet\n";
            }
            out << bytes;
        });
    }
    if (!binary) out << "endsolid vornsh\n";
}
