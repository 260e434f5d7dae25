/*
 * Writes a mesh as glTF 2, either as JSON with the buffer embedded or as a binary GLB. WriteGltf
 * groups the faces by material and calls GltfBuilder::AddPrimitive once per group; that appends
 * vertices and indices to one shared buffer and notes their JSON descriptions. Json then joins
 * these, so it must come after the last primitive, when the buffer has its final size.
 */
#include "formats/GltfFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/CornerVertices.h"
#include "formats/FanTriangles.h"
#include "formats/FloatText.h"
#include "formats/LittleEndian.h"

namespace {

constexpr std::uint32_t kFloatComponents = 5126;
constexpr std::uint32_t kUnsignedInt = 5125;
constexpr std::uint32_t kArrayBuffer = 34962;
constexpr std::uint32_t kElementArrayBuffer = 34963;

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

std::string Base64(const std::string& bytes) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Three bytes make four digits, and a shorter last group is filled up with =. The single byte
    // M, 77, gives the group 77 << 16, digits 19 and 16, so TQ==.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return text;
}

std::string FloatList(std::initializer_list<float> values) {
    std::string text = "[";
    for (const float value : values) {
        if (text.size() > 1) text += ',';
        AppendFloat(text, value);
    }
    return text + "]";
}

// One primitive's part of the buffer, and the JSON that describes it.
class GltfBuilder {
public:
    void AddPrimitive(const vornhost::MeshData& mesh, const std::vector<const vornhost::MeshFace*>& faces,
                      int material) {
        // New for this primitive, so its indices start at 0. A vertex used under two materials is
        // stored once for each.
        CornerVertices split(mesh);
        std::vector<std::uint32_t> indices;
        for (const vornhost::MeshFace* face : faces) {
            // A quad a, b, c, d gives the triangles a b c and a c d: six indices but at most four
            // vertices.
            ForEachFanTriangle(*face, [&](const auto& a, const auto& b, const auto& c) {
                for (const vornhost::MeshCorner* corner : {&a, &b, &c}) indices.push_back(split.Add(*corner));
            });
        }
        const std::vector<CornerVertices::Vertex>& vertices = split.vertices();
        // Faces of fewer than three corners yield no triangles; at this point nothing has been
        // added to the buffer yet.
        if (vertices.empty()) return;
        // Starting from a real vertex keeps 0 out of the bounds when the mesh lies away from the
        // origin; glTF requires both bounds for positions.
        Vec3f low = vertices[0].position, high = low;
        // Accessor describes everything from this offset to the buffer's end, so it has to be
        // called before the next block is appended.
        const std::size_t positionsAt = buffer_.size();
        for (const CornerVertices::Vertex& vertex : vertices) {
            const Vec3f& p = vertex.position;
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            AppendFloatBits(buffer_, p.x);
            AppendFloatBits(buffer_, p.y);
            AppendFloatBits(buffer_, p.z);
        }
        const std::string count = std::to_string(vertices.size());
        std::string primitive =
            "{\"attributes\":{\"POSITION\":" + Accessor(positionsAt, kArrayBuffer, kFloatComponents, count, "VEC3",
                                                        ",\"min\":" + FloatList({low.x, low.y, low.z}) +
                                                            ",\"max\":" + FloatList({high.x, high.y, high.z}));
        if (!mesh.uvs.empty()) {
            const std::size_t uvsAt = buffer_.size();
            for (const CornerVertices::Vertex& vertex : vertices) {
                AppendFloatBits(buffer_, vertex.uv.u);
                // glTF counts v from the top of the image, the mesh from the bottom: 0.25 is
                // written as 0.75.
                AppendFloatBits(buffer_, static_cast<float>(1.0f - vertex.uv.v));
            }
            primitive += ",\"TEXCOORD_0\":" + Accessor(uvsAt, kArrayBuffer, kFloatComponents, count, "VEC2", "");
        }
        const std::size_t indicesAt = buffer_.size();
        for (const std::uint32_t index : indices) AppendUint32(buffer_, index);
        primitive += "},\"indices\":" + Accessor(indicesAt, kElementArrayBuffer, kUnsignedInt,
                                                 std::to_string(indices.size()), "SCALAR", "");
        if (material >= 0) primitive += ",\"material\":" + std::to_string(material);
        primitive += ",\"mode\":4}";
        primitives_.push_back(std::move(primitive));
    }

    std::string Json(const vornhost::MeshData& mesh, bool embedBuffer) const {
        std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"vornsh\"},\"scene\":0,";
        json += "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"mesh\":0}],\"meshes\":[{\"name\":" + JsonString(mesh.name) +
                ",\"primitives\":[" + Joined(primitives_) + "]}]";
        if (!mesh.materials.empty()) {
            std::vector<std::string> materials;
            for (const vornhost::Material& material : mesh.materials) {
                materials.push_back("{\"name\":" + JsonString(material.name) + "}");
            }
            json += ",\"materials\":[" + Joined(materials) + "]";
        }
        json += ",\"accessors\":[" + Joined(accessors_) + "],\"bufferViews\":[" + Joined(views_) + "]";
        // The length without GLB padding; the binary chunk may be up to three bytes longer.
        json += ",\"buffers\":[{\"byteLength\":" + std::to_string(buffer_.size());
        // Without a uri the buffer is the GLB's binary chunk.
        if (embedBuffer) json += ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer_) + "\"";
        return json + "}]}";
    }

    const std::string& buffer() const { return buffer_; }

private:
    static std::string Joined(const std::vector<std::string>& parts) {
        std::string text;
        for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
        return text;
    }

    // A buffer view from offset to the buffer's end, and an accessor over it; returns its number.
    std::string Accessor(std::size_t offset, std::uint32_t target, std::uint32_t componentType,
                         const std::string& count, const char* type, const std::string& extra) {
        // The blocks consist of four-byte numbers, so the offset is a multiple of four, as glTF
        // requires for these types.
        views_.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) + ",\"byteLength\":" +
                         std::to_string(buffer_.size() - offset) + ",\"target\":" + std::to_string(target) + "}");
        accessors_.push_back("{\"bufferView\":" + std::to_string(views_.size() - 1) +
                             ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + count +
                             ",\"type\":\"" + type + "\"" + extra + "}");
        return std::to_string(accessors_.size() - 1);
    }

    std::string buffer_;
    std::vector<std::string> primitives_, accessors_, views_;
};

void PadTo4(std::string& bytes, char fill) {
    while (bytes.size() % 4 != 0) bytes += fill;
}

}  // namespace

void WriteGltf(std::ostream& out, const vornhost::MeshData& mesh, bool binary) {
    GltfBuilder builder;
    if (mesh.materials.empty()) {
        std::vector<const vornhost::MeshFace*> faces;
        for (const vornhost::MeshFace& face : mesh.faces) faces.push_back(&face);
        builder.AddPrimitive(mesh, faces, -1);
    } else {
        std::vector<std::vector<const vornhost::MeshFace*>> byMaterial(mesh.materials.size());
        for (const vornhost::MeshFace& face : mesh.faces) {
            // A number beyond the list falls to the first material, so the face is kept and the
            // index stays valid.
            byMaterial[face.material < mesh.materials.size() ? face.material : 0].push_back(&face);
        }
        for (std::size_t m = 0; m < byMaterial.size(); ++m) {
            // An unused material gets no primitive but stays in the JSON list, so the numbers of
            // later ones hold.
            if (!byMaterial[m].empty()) builder.AddPrimitive(mesh, byMaterial[m], static_cast<int>(m));
        }
    }
    if (!binary) {
        out << builder.Json(mesh, true) << '\n';
        return;
    }
    std::string json = builder.Json(mesh, false);
    // GLB chunks must be a multiple of four bytes long. Spaces may follow JSON; the binary part
    // takes zeros. Both are padded before the lengths are computed.
    PadTo4(json, ' ');
    std::string bin = builder.buffer();
    PadTo4(bin, '\0');
    std::string head = "glTF";
    AppendUint32(head, 2);
    // The whole file: 12 bytes of header, 8 before each chunk, and the padded chunks. JSON of 500
    // bytes and a buffer of 96 give 12 + 8 + 500 + 8 + 96 = 624.
    AppendUint32(head, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    AppendUint32(head, static_cast<std::uint32_t>(json.size()));
    head += "JSON";
    out << head << json;
    head.clear();
    AppendUint32(head, static_cast<std::uint32_t>(bin.size()));
    head += "BIN";
    // The chunk type is four bytes long; appending a literal stops at its first zero, so this one
    // is added by itself.
    head += '\0';
    out << head << bin;
}
