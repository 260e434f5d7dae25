/*
 * Reads OFF text into a mesh and writes a mesh back as OFF. Reading is one forward pass over
 * header, counts, vertices and faces, with TextLines supplying the words of each line and raising
 * the errors. Vertices pass through PositionWeld, so the faces that follow are translated from the
 * file's vertex numbers to the welded ones. Writing needs no translation, because all positions go
 * out in their own order.
 */
#include "formats/OffFile.h"

#include <algorithm>
#include <vector>

#include "formats/FloatText.h"
#include "formats/PositionWeld.h"
#include "formats/TextLines.h"

namespace {

bool IsOffHeader(std::string_view word) { return word == "OFF" || word == "COFF" || word == "NOFF" || word == "CNOFF"; }

}  // namespace

vornhost::MeshData ReadOff(std::string_view text, const std::string& name) {
    TextLines lines(text, name);
    std::vector<std::string_view> words;
    if (!lines.Next(words, '#') || !IsOffHeader(words[0])) {
        if (words.empty()) lines.FailAtEnd("no OFF header");
        lines.Fail("expected the OFF header (OFF, COFF, NOFF or CNOFF)");
    }
    // The counts may follow the header word on its line.
    words.erase(words.begin());
    // "OFF 8 6 12" leaves three words here; a bare "OFF" leaves none, and the counts are then
    // taken from the next line.
    if (words.empty() && !lines.Next(words, '#')) lines.FailAtEnd("the vertex and face counts are missing");
    // The edge count is never used, so two numbers are enough.
    if (words.size() < 2) lines.Fail("expected the vertex, face and edge counts");
    const std::int64_t vertexCount = lines.Integer(words[0]);
    const std::int64_t faceCount = lines.Integer(words[1]);
    if (vertexCount < 0 || faceCount < 0 || vertexCount > 0x7fffffff || faceCount > 0x7fffffff) {
        lines.Fail("counts out of range");
    }

    vornhost::MeshData mesh;
    // Maps the file's vertex number to its index in mesh.positions. If vertex 3 repeats vertex 0,
    // the first four entries are 0, 1, 2, 0.
    std::vector<std::int32_t> welded;
    // Counts are the file's word: room only for what its text can hold, a
    // line of at least 6 bytes a vertex and 8 a face.
    welded.reserve(std::min(static_cast<std::size_t>(vertexCount), text.size() / 6));
    PositionWeld weld(mesh.positions);
    for (std::int64_t i = 0; i < vertexCount; ++i) {
        if (!lines.Next(words, '#')) lines.FailAtEnd("ends after " + std::to_string(i) + " of its vertices");
        if (words.size() < 3) lines.Fail("a vertex needs three coordinates");
        welded.push_back(weld.Add({lines.Float(words[0]), lines.Float(words[1]), lines.Float(words[2])}));
    }
    mesh.faces.reserve(std::min(static_cast<std::size_t>(faceCount), text.size() / 8));
    for (std::int64_t i = 0; i < faceCount; ++i) {
        if (!lines.Next(words, '#')) lines.FailAtEnd("ends after " + std::to_string(i) + " of its faces");
        const std::int64_t corners = lines.Integer(words[0]);
        if (corners < 3) lines.Fail("a face needs 3 corners or more");
        // Words after the last corner, such as colours, are ignored: "3 0 1 2 255 0 0" has 7 words
        // and needs 4.
        if (words.size() < static_cast<std::size_t>(corners) + 1) lines.Fail("the face has fewer corners than it says");
        vornhost::MeshFace& face = mesh.faces.emplace_back();
        face.corners.reserve(static_cast<std::size_t>(corners));
        for (std::int64_t c = 1; c <= corners; ++c) {
            const std::int64_t vertex = lines.Integer(words[static_cast<std::size_t>(c)]);
            // The check is against the file's own count, since welding can leave fewer positions
            // than the numbers a face may use.
            if (vertex < 0 || vertex >= vertexCount) lines.Fail("vertex " + std::to_string(vertex) + " does not exist");
            face.corners.push_back({welded[static_cast<std::size_t>(vertex)], 0});
        }
    }
    return mesh;
}

void WriteOff(std::ostream& out, const vornhost::MeshData& mesh) {
    // The edge count is written as 0, and the reader above skips it.
    out << "OFF\n" << mesh.positions.size() << ' ' << mesh.faces.size() << " 0\n";
    std::string line;
    for (const Vec3f& p : mesh.positions) {
        line.clear();
        for (const float value : {p.x, p.y, p.z}) {
            if (!line.empty()) line += ' ';
            AppendFloat(line, value);
        }
        line += '\n';
        out << line;
    }
    for (const vornhost::MeshFace& face : mesh.faces) {
        line = std::to_string(face.corners.size());
        for (const vornhost::MeshCorner& corner : face.corners) line += ' ' + std::to_string(corner.vertex);
        line += '\n';
        out << line;
    }
}
