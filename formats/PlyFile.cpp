/*
 * Reads text PLY into a mesh, tells binary PLY from text, and writes both forms. ReadHeader turns
 * the header into a list of elements with their properties, and that list then drives the body:
 * one line for each item of each element, cut up by SplitLine in property order. Vertices are
 * welded by position but keep their own texture coordinate, so a face corner holds two different
 * indices. Writing goes the other way and numbers pairs of position and texture coordinate before
 * the header, which has to state their count.
 */
#include "formats/PlyFile.h"

#include <optional>
#include <vector>

#include "formats/CornerVertices.h"
#include "formats/FloatText.h"
#include "formats/LittleEndian.h"
#include "formats/PositionWeld.h"
#include "formats/TextLines.h"

namespace {

struct PlyProperty {
    std::string name;
    bool list = false;
};

struct PlyElement {
    std::string name;
    std::int64_t count = 0;
    std::vector<PlyProperty> properties;

    // Returns the property's index, which is also its slot in the scalars SplitLine fills. Earlier
    // names win over earlier properties, so with both "u" and "s" present the "s" is taken. Lists
    // are passed over because their slot in scalars stays empty.
    std::optional<std::size_t> Find(std::initializer_list<std::string_view> names) const {
        for (std::string_view wanted : names) {
            for (std::size_t i = 0; i < properties.size(); ++i) {
                if (properties[i].name == wanted && !properties[i].list) return i;
            }
        }
        return std::nullopt;
    }
};

// Leaves lines just past end_header, ready for the first element's first line. Elements and
// properties keep the file's order, which is the only thing that says how the body is laid out.
std::vector<PlyElement> ReadHeader(TextLines& lines) {
    std::vector<std::string_view> words;
    if (!lines.Next(words)) lines.FailAtEnd("empty: no PLY header");
    if (words[0] != "ply") lines.Fail("expected the PLY header");
    std::vector<PlyElement> elements;
    // Set once a format line has been accepted; a header that ends without one is refused.
    bool text = false;
    while (true) {
        if (!lines.Next(words)) lines.FailAtEnd("the header has no end_header");
        if (words[0] == "end_header") break;
        if (words[0] == "comment" || words[0] == "obj_info") continue;
        if (words[0] == "format") {
            if (words.size() < 2 || words[1] != "ascii") lines.Fail("not the text form of PLY");
            text = true;
        } else if (words[0] == "element") {
            if (words.size() != 3) lines.Fail("an element needs a name and a count");
            const std::int64_t count = lines.Integer(words[2]);
            if (count < 0 || count > 0x7fffffff) lines.Fail("element count out of range");
            elements.push_back({std::string(words[1]), count, {}});
        } else if (words[0] == "property") {
            if (elements.empty()) lines.Fail("a property before any element");
            // A list has five words, as in "property list uchar int vertex_indices", and a scalar
            // three. The types themselves are not kept, since in text the values are read by what
            // they are used for.
            const bool list = words.size() == 5 && words[1] == "list";
            if (!list && words.size() != 3) lines.Fail("a property needs a type and a name");
            // A property belongs to the element declared last before it.
            elements.back().properties.push_back({std::string(words.back()), list});
        } else {
            lines.Fail("unknown header line '" + std::string(words[0]) + "'");
        }
    }
    if (!text) lines.Fail("the header names no format");
    return elements;
}

// The word of each scalar property, and the items of the list wanted, of one
// element's line.
void SplitLine(const TextLines& lines, const PlyElement& element, const std::vector<std::string_view>& words,
               std::vector<std::string_view>& scalars, std::optional<std::size_t> wantedList,
               std::vector<std::string_view>& listItems) {
    // One slot for each property, lists included, so that indices from Find fit without
    // adjustment. The views point into the words of the current line and are replaced at the next
    // call.
    scalars.assign(element.properties.size(), {});
    listItems.clear();
    std::size_t at = 0;
    for (std::size_t p = 0; p < element.properties.size(); ++p) {
        if (at >= words.size()) lines.Fail("the " + element.name + " has fewer values than its properties");
        if (!element.properties[p].list) {
            scalars[p] = words[at++];
            continue;
        }
        // For a list followed by a scalar, "3 0 1 2 255" reads the count 3, takes the items at 1
        // to 3, and moves on to 4, where the scalar 255 stands.
        const std::int64_t count = lines.Integer(words[at++]);
        // at is never past words.size() here, so the subtraction can't wrap, and a huge count is
        // refused before it is used to form an iterator.
        if (count < 0 || static_cast<std::size_t>(count) > words.size() - at) {
            lines.Fail("the list '" + element.properties[p].name + "' has fewer items than it says");
        }
        // An empty wantedList equals no index, so for elements other than faces the items are just
        // stepped over.
        if (wantedList == p) listItems.assign(words.begin() + at, words.begin() + at + count);
        at += static_cast<std::size_t>(count);
    }
}

std::optional<std::size_t> FindFaceList(const PlyElement& face) {
    for (std::size_t i = 0; i < face.properties.size(); ++i) {
        const PlyProperty& property = face.properties[i];
        if (property.list && (property.name == "vertex_indices" || property.name == "vertex_index")) return i;
    }
    return std::nullopt;
}

}  // namespace

bool IsBinaryPly(std::string_view bytes) {
    if (!bytes.starts_with("ply\n") && !bytes.starts_with("ply\r\n")) return false;
    std::size_t at = bytes.find('\n') + 1;
    while (at < bytes.size() && bytes.compare(at, 8, "comment ") == 0) at = bytes.find('\n', at) + 1;
    // When the last comment has no line end, find gives npos and adding 1 wraps at to 0. That ends
    // the loop, as the text at 0 is "ply", and the test for 0 makes the answer false.
    return at != 0 && bytes.compare(at, 14, "format binary_") == 0;
}

vornhost::MeshData ReadTextPly(std::string_view text, const std::string& name) {
    TextLines lines(text, name);
    const std::vector<PlyElement> elements = ReadHeader(lines);
    vornhost::MeshData mesh;
    PositionWeld weld(mesh.positions);
    std::vector<std::int32_t> welded;  // of each vertex of the file
    std::vector<std::string_view> words, scalars, items;
    // Elements are handled in file order, so a face can name only vertices read before it.
    for (const PlyElement& element : elements) {
        const bool isVertex = element.name == "vertex";
        const bool isFace = element.name == "face";
        std::optional<std::size_t> x, y, z, u, v, list;
        if (isVertex) {
            x = element.Find({"x"});
            y = element.Find({"y"});
            z = element.Find({"z"});
            if (!x || !y || !z) lines.Fail("the vertex element lacks x, y or z");
            u = element.Find({"s", "u", "texture_u"});
            v = element.Find({"t", "v", "texture_v"});
            // A texture coordinate needs both halves; with one missing, the mesh gets none.
            if (!u || !v) u = v = std::nullopt;
        }
        if (isFace) {
            list = FindFaceList(element);
            if (!list) lines.Fail("the face element has no vertex_indices list");
        }
        for (std::int64_t i = 0; i < element.count; ++i) {
            if (!lines.Next(words)) {
                lines.FailAtEnd("ends after " + std::to_string(i) + " of its " + std::to_string(element.count) + " " +
                                element.name + " elements");
            }
            // Lines of other elements are split as well: their values go unused, but each must
            // still be consumed and hold enough words.
            SplitLine(lines, element, words, scalars, list, items);
            if (isVertex) {
                welded.push_back(
                    weld.Add({lines.Float(scalars[*x]), lines.Float(scalars[*y]), lines.Float(scalars[*z])}));
                // Pushed for each vertex of the file, repeated positions included, so with a
                // single vertex element the index in uvs is the file's vertex number.
                if (u) mesh.uvs.push_back({lines.Float(scalars[*u]), lines.Float(scalars[*v])});
            } else if (isFace) {
                if (items.size() < 3) lines.Fail("a face needs 3 corners or more");
                vornhost::MeshFace& face = mesh.faces.emplace_back();
                face.corners.reserve(items.size());
                for (std::string_view item : items) {
                    const std::int64_t vertex = lines.Integer(item);
                    if (vertex < 0 || static_cast<std::size_t>(vertex) >= welded.size()) {
                        lines.Fail("vertex " + std::to_string(vertex) + " does not exist");
                    }
                    const auto index = static_cast<std::size_t>(vertex);
                    // The position index is the welded one and the texture index the file's own.
                    // If vertex 3 repeats the position of vertex 0, its corner becomes {0, 3},
                    // which keeps a texture seam on a shared point.
                    face.corners.push_back({welded[index], static_cast<std::int32_t>(index)});
                }
            }
        }
    }
    return mesh;
}

void WritePly(std::ostream& out, const vornhost::MeshData& mesh, bool binary) {
    const bool withUvs = !mesh.uvs.empty();
    // Without texture coordinates the vertices are the positions as they are.
    CornerVertices split(mesh);
    // The output vertex number of each corner, filled only with texture coordinates. All corners
    // must be added before the header is written, because that settles the vertex count.
    std::vector<std::vector<std::uint32_t>> faces;
    if (withUvs) {
        faces.reserve(mesh.faces.size());
        for (const vornhost::MeshFace& face : mesh.faces) {
            std::vector<std::uint32_t>& corners = faces.emplace_back();
            for (const vornhost::MeshCorner& corner : face.corners) corners.push_back(split.Add(corner));
        }
    }
    const std::size_t vertexCount = withUvs ? split.vertices().size() : mesh.positions.size();

    std::string bytes = "ply\nformat ";
    bytes += binary ? "binary_little_endian 1.0\n" : "ascii 1.0\n";
    bytes += "element vertex " + std::to_string(vertexCount) + "\n";
    bytes += "property float x\nproperty float y\nproperty float z\n";
    if (withUvs) bytes += "property float s\nproperty float t\n";
    bytes += "element face " + std::to_string(mesh.faces.size()) + "\n";
    // The body has to match these types: in binary a count is two bytes and an index four, so a
    // triangle takes 2 + 3 * 4 = 14 bytes.
    bytes += "property list ushort int vertex_indices\nend_header\n";
    out << bytes;

    // Writes x, y, z and, when uv is not null, s and t, in the order the header declares them. The
    // bytes buffer is reused, which is fine since the header has already gone to the stream. A
    // binary vertex is 12 bytes, or 20 with texture coordinates, with no separators.
    auto writeVertex = [&](const Vec3f& p, const UV2f* uv) {
        bytes.clear();
        for (const float value : {p.x, p.y, p.z}) {
            if (binary) {
                AppendFloatBits(bytes, value);
            } else {
                if (!bytes.empty()) bytes += ' ';
                AppendFloat(bytes, value);
            }
        }
        if (uv) {
            for (const float value : {uv->u, uv->v}) {
                if (binary) {
                    AppendFloatBits(bytes, value);
                } else {
                    bytes += ' ';
                    AppendFloat(bytes, value);
                }
            }
        }
        if (!binary) bytes += '\n';
        out << bytes;
    };
    if (withUvs) {
        for (const CornerVertices::Vertex& vertex : split.vertices()) writeVertex(vertex.position, &vertex.uv);
    } else {
        for (const Vec3f& position : mesh.positions) writeVertex(position, nullptr);
    }

    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::size_t count = mesh.faces[f].corners.size();
        bytes.clear();
        if (binary) {
            AppendUint16(bytes, static_cast<std::uint16_t>(count));
        } else {
            bytes += std::to_string(count);
        }
        for (std::size_t c = 0; c < count; ++c) {
            // Without texture coordinates the positions went out unchanged, so the mesh's own
            // vertex numbers hold.
            const std::uint32_t vertex =
                withUvs ? faces[f][c] : static_cast<std::uint32_t>(mesh.faces[f].corners[c].vertex);
            if (binary) {
                AppendUint32(bytes, vertex);
            } else {
                bytes += ' ' + std::to_string(vertex);
            }
        }
        if (!binary) bytes += '\n';
        out << bytes;
    }
}
