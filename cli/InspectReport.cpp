/*
 * Builds the two forms of the inspect report, each as one string grown piece by piece, so the
 * order of the appends is the order of the output. Both forms read the same filled-in report and
 * share the formatters for counts, coordinates and distances, so a figure reads the same in
 * either. Both also branch on the weld error: when it is empty the weld figures are printed,
 * otherwise the error takes their place. JSON strings pass through an escaper that relies on a
 * check of UTF-8 sequences.
 */
#include "cli/InspectReport.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "obj/ObjFloat.h"

namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

// The formatter's return value marks where the text ends, so the buffer needs no terminating zero.
std::string Float(float value) {
    char text[kObjFloatMaxChars];
    return std::string(text, FormatObjFloat(text, value));
}

// As --stats prints weld_max_distance, so that the two compare as text.
std::string Distance(long double value) {
    // The longest finite text %.9g gives for a 64-bit double, such as -1.23456789e-308, has 16
    // characters, so 32 hold it with its terminating zero.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Smoothing switched off and a count of 0 read the same; otherwise 1 gives "1 pass" and 2 gives "2
// passes".
std::string PassesText(const InspectOptions& options) {
    if (!options.smooth || options.passes == 0) return "no passes";
    return std::to_string(options.passes) + (options.passes == 1 ? " pass" : " passes");
}

// Two triangles and five quads give "3 corners: 2, 4 corners: 5", in the container's own order.
// Without entries the text is empty, and the caller prints "()".
std::string FacesByCornersText(const MeshTopology& topology) {
    std::string text;
    for (const auto& [corners, faces] : topology.facesByCorners) {
        if (!text.empty()) text += ", ";
        text += Number(corners) + (corners == 1 ? " corner: " : " corners: ") + Number(faces);
    }
    return text;
}

// The byte length of the UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // Plain char may be signed, which would make the lead bytes negative and fail every range test
    // below.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    // 0xC0 and 0xC1 are left out because they could only spell ASCII characters in two bytes,
    // which UTF-8 forbids.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would spell in three bytes a character that fits in two.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise a four-byte form of what fits in three; the bound for 0xF4 below stops at
        // U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none, and the loop below never reads
    // past the end.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // The narrowed bounds hold for the second byte alone. For ED A0 80, a surrogate, high is
        // 0x9F, so A0 is refused at k = 1.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte >= 0x20 && byte < 0x7F) {
            json += static_cast<char>(byte);
        } else if (const std::size_t length = byte >= 0x80 ? Utf8Length(text, i) : 0; length > 0) {
            json.append(text, i, length);
            // The whole sequence is passed at once, so the continue must skip the single step at
            // the loop's end.
            i += length;
            continue;
        } else {
            char escaped[8];
            // Control characters, 0x7F and bytes that begin no valid sequence end up here. Six
            // characters and the terminating zero fit in the eight.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        }
        ++i;
    }
    return json + "\"";
}

std::string JsonOptional(const std::optional<std::int32_t>& value) { return value ? std::to_string(*value) : "null"; }

std::string JsonPoint(const Vec3f& p) {
    std::string point = "[";
    point.append(Float(p.x)).append(", ").append(Float(p.y)).append(", ").append(Float(p.z));
    return point + "]";
}

}  // namespace

std::string TextReport(const InspectReport& report) {
    const MeshTopology& t = report.topology;
    const InspectPrediction& p = report.prediction;
    const PredictedResult& r = p.result;
    std::string text = "input: " + report.input + "\n";
    text += "faces: " + Number(t.faces) + " (" + FacesByCornersText(t) + ")\n";
    text += "vertices: " + Number(t.vertices) + " (isolated: " + Number(t.isolatedVertices) + ")\n";
    text += "edges: " + Number(t.edges) + " (open border: " + Number(t.borderEdges) +
            ", non-manifold: " + Number(t.nonManifoldEdges) + ")\n";
    // Only the minimum is tested, so whoever fills the topology must set both valences or neither.
    text +=
        "valence: " + (t.minValence ? std::to_string(*t.minValence) + " to " + std::to_string(*t.maxValence) : "none") +
        "\n";
    text += "bounding box: " +
            (t.box ? Float(t.box->min.x) + " " + Float(t.box->min.y) + " " + Float(t.box->min.z) + " to " +
                         Float(t.box->max.x) + " " + Float(t.box->max.y) + " " + Float(t.box->max.z)
                   : std::string("none")) +
            "\n";
    // The weld figures are printed only when the error text is empty; an error replaces the whole
    // line.
    if (p.keyWeldError.empty()) {
        text += "default weld: merges " + std::to_string(p.keyWelds.welded) +
                " points into vertices at other positions, up to " + Distance(p.keyWelds.maxDistance) +
                " apart in a coordinate\n";
    } else {
        text += "default weld: fails: " + p.keyWeldError + "\n";
    }
    const InspectOptions& o = report.options;
    text += "result: " + (o.subdivide ? "subdivided, weld " + o.weldText : std::string("not subdivided")) + ", " +
            PassesText(o) + " (passes change no count)\n";
    text += "  vertices: " + Number(r.vertices) + "\n";
    text += "  faces: " + Number(r.faces) + "\n";
    text += "  uvs: " + Number(r.uvs) + " (distinct, as written: " + Number(r.writtenUVs) + ")\n";
    text += "  host arrays: " + Number(r.bytes.Total()) + " bytes (vertices " + Number(r.bytes.vertices) + ", uvs " +
            Number(r.bytes.uvs) + ", face pointers " + Number(r.bytes.facePointers) + ", faces " +
            Number(r.bytes.faces) + ", corners " + Number(r.bytes.corners) + ")\n";
    return text;
}

// Each append carries its own comma, so a key added after the last one of an object means moving
// the comma as well.
std::string JsonReport(const InspectReport& report) {
    const MeshTopology& t = report.topology;
    const InspectPrediction& p = report.prediction;
    const PredictedResult& r = p.result;
    const InspectOptions& o = report.options;
    std::string json = "{\n";
    json += "  \"input\": " + JsonString(report.input) + ",\n";
    json += "  \"faces\": " + Number(t.faces) + ",\n";
    json += "  \"faces_by_corners\": {";
    // Puts the separator before every entry but the first: {"3": 2, "4": 5}. The corner counts are
    // quoted because JSON keys must be strings.
    bool first = true;
    for (const auto& [corners, faces] : t.facesByCorners) {
        json += (first ? "\"" : ", \"") + Number(corners) + "\": " + Number(faces);
        first = false;
    }
    json += "},\n";
    json += "  \"vertices\": " + Number(t.vertices) + ",\n";
    json += "  \"isolated_vertices\": " + Number(t.isolatedVertices) + ",\n";
    json += "  \"edges\": " + Number(t.edges) + ",\n";
    json += "  \"border_edges\": " + Number(t.borderEdges) + ",\n";
    json += "  \"non_manifold_edges\": " + Number(t.nonManifoldEdges) + ",\n";
    json += "  \"valence_min\": " + JsonOptional(t.minValence) + ",\n";
    json += "  \"valence_max\": " + JsonOptional(t.maxValence) + ",\n";
    json += "  \"bounding_box\": " +
            (t.box ? "{\"min\": " + JsonPoint(t.box->min) + ", \"max\": " + JsonPoint(t.box->max) + "}"
                   : std::string("null")) +
            ",\n";
    // After a failed weld both keys stay, as null, so a reader finds them in either case;
    // weld_error appears only then.
    if (p.keyWeldError.empty()) {
        json += "  \"welded\": " + std::to_string(p.keyWelds.welded) + ",\n";
        json += "  \"weld_max_distance\": " + Distance(p.keyWelds.maxDistance) + ",\n";
    } else {
        json += "  \"welded\": null,\n  \"weld_max_distance\": null,\n";
        json += "  \"weld_error\": " + JsonString(p.keyWeldError) + ",\n";
    }
    json += "  \"result\": {\n";
    // The std::string is needed because two character pointers cannot be added.
    json += std::string("    \"subdivide\": ") + (o.subdivide ? "true" : "false") + ",\n";
    json += "    \"weld\": " + JsonString(o.weldText) + ",\n";
    // With smoothing off this is 0 whatever count was asked for, in line with the text form's "no
    // passes".
    json += "    \"passes\": " + std::to_string(o.smooth ? o.passes : 0) + ",\n";
    json += "    \"vertices\": " + Number(r.vertices) + ",\n";
    json += "    \"faces\": " + Number(r.faces) + ",\n";
    json += "    \"uvs\": " + Number(r.uvs) + ",\n";
    json += "    \"written_uvs\": " + Number(r.writtenUVs) + ",\n";
    json += "    \"host_bytes\": " + Number(r.bytes.Total()) + ",\n";
    json += "    \"host_bytes_by_array\": {\"vertices\": " + Number(r.bytes.vertices) +
            ", \"uvs\": " + Number(r.bytes.uvs) + ", \"face_pointers\": " + Number(r.bytes.facePointers) +
            ", \"faces\": " + Number(r.bytes.faces) + ", \"corners\": " + Number(r.bytes.corners) + "}\n";
    json += "  }\n}\n";
    return json;
}
