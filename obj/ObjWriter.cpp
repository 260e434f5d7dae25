#include "obj/ObjWriter.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "obj/ObjFloat.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

// Collects text and hands it to the stream in large blocks.
class LineBuffer {
public:
    explicit LineBuffer(std::ostream& out) : out_(out) { text_.reserve(kFlushSize + 256); }
    ~LineBuffer() { Flush(); }

    void Append(std::string_view text) { text_.append(text); }
    void Append(float value) {
        char digits[kObjFloatMaxChars];
        text_.append(digits, FormatObjFloat(digits, value));
    }
    // OBJ numbers elements from 1.
    void AppendIndex(std::int32_t index) {
        char digits[16];
        text_.append(digits, std::to_chars(digits, digits + sizeof digits, std::int64_t{index} + 1).ptr);
    }
    void EndLine() {
        text_.push_back('\n');
        if (text_.size() >= kFlushSize) Flush();
    }

private:
    void Flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

    std::ostream& out_;
    std::string text_;
};

// Numbered from 1, as OBJ numbers elements.
[[noreturn]] void ThrowNotFinite(const char* element, std::size_t index, char axis, float value) {
    char text[kObjFloatMaxChars];
    throw std::invalid_argument(std::string(element) + " " + std::to_string(index + 1) +
                                " has a non-finite coordinate (" + axis + " = " +
                                std::string(text, FormatObjFloat(text, value)) + ")");
}

void CheckFinite(const ObjDocument& document) {
    for (std::size_t i = 0; i < document.positions.size(); ++i) {
        const ObjPosition& p = document.positions[i];
        if (!std::isfinite(p.x)) ThrowNotFinite("vertex", i, 'x', p.x);
        if (!std::isfinite(p.y)) ThrowNotFinite("vertex", i, 'y', p.y);
        if (!std::isfinite(p.z)) ThrowNotFinite("vertex", i, 'z', p.z);
    }
    for (std::size_t i = 0; i < document.uvs.size(); ++i) {
        const ObjTextureCoordinate& t = document.uvs[i];
        if (!std::isfinite(t.u)) ThrowNotFinite("texture coordinate", i, 'u', t.u);
        if (!std::isfinite(t.v)) ThrowNotFinite("texture coordinate", i, 'v', t.v);
    }
}

std::string_view MaterialName(const ObjDocument& document, std::uint16_t material) {
    return material < document.materials.size() ? std::string_view(document.materials[material]) : kObjDefaultMaterial;
}

void WriteName(LineBuffer& lines, const ObjNameStatement& name) {
    lines.Append(name.keyword);
    if (!name.names.empty()) {
        lines.Append(" ");
        lines.Append(name.names);
    }
    lines.EndLine();
}

// The texture coordinates a file holds and, for each entry of the uv array,
// the one its corners name.
struct WrittenUVs {
    std::vector<ObjTextureCoordinate> uvs;
    std::vector<std::int32_t> numberOf;  // by uv array index
};

std::uint64_t BitsOf(const ObjTextureCoordinate& t) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v);
}

WrittenUVs ShareUVs(const ObjDocument& document) {
    WrittenUVs written;
    if (document.uvs.empty()) return written;
    written.numberOf.assign(document.uvs.size(), -1);
    std::unordered_map<std::uint64_t, std::int32_t> numbers;
    for (const ObjFace& face : document.faces) {
        for (const ObjCorner& corner : face.corners) {
            std::int32_t& number = written.numberOf[static_cast<std::size_t>(corner.uv)];
            if (number >= 0) continue;
            const ObjTextureCoordinate& t = document.uvs[static_cast<std::size_t>(corner.uv)];
            const auto [found, added] = numbers.try_emplace(BitsOf(t), static_cast<std::int32_t>(written.uvs.size()));
            if (added) written.uvs.push_back(t);
            number = found->second;
        }
    }
    return written;
}

WrittenUVs UnsharedUVs(const ObjDocument& document) {
    WrittenUVs written{document.uvs, std::vector<std::int32_t>(document.uvs.size())};
    for (std::size_t i = 0; i < written.numberOf.size(); ++i) written.numberOf[i] = static_cast<std::int32_t>(i);
    return written;
}

}  // namespace

void WriteObj(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options) {
    CheckFinite(document);
    LineBuffer lines(out);
    for (const std::string& libraries : document.materialLibraries) {
        lines.Append("mtllib ");
        lines.Append(libraries);
        lines.EndLine();
    }
    for (const ObjPosition& p : document.positions) {
        lines.Append("v ");
        lines.Append(p.x);
        lines.Append(" ");
        lines.Append(p.y);
        lines.Append(" ");
        lines.Append(p.z);
        lines.EndLine();
    }
    const WrittenUVs written = options.shareUVs ? ShareUVs(document) : UnsharedUVs(document);
    for (const ObjTextureCoordinate& t : written.uvs) {
        lines.Append("vt ");
        lines.Append(t.u);
        lines.Append(" ");
        lines.Append(t.v);
        lines.EndLine();
    }
    const bool withUVs = !document.uvs.empty();
    // No name matches the empty one: the first face's material is named.
    std::string_view previousMaterial =
        document.leadingDefaultMaterial || document.materials.empty() ? kObjDefaultMaterial : "";
    auto name = document.names.begin();
    for (std::size_t f = 0; f < document.faces.size(); ++f) {
        for (; name != document.names.end() && name->firstFace <= f; ++name) WriteName(lines, *name);
        const ObjFace& face = document.faces[f];
        if (face.corners.empty()) continue;
        const std::string_view material = MaterialName(document, face.material);
        if (material != previousMaterial) {
            lines.Append("usemtl ");
            lines.Append(material);
            lines.EndLine();
            previousMaterial = material;
        }
        lines.Append("f");
        for (const ObjCorner& corner : face.corners) {
            lines.Append(" ");
            lines.AppendIndex(corner.vertex);
            if (withUVs) {
                lines.Append("/");
                lines.AppendIndex(written.numberOf[static_cast<std::size_t>(corner.uv)]);
            }
        }
        lines.EndLine();
    }
    for (; name != document.names.end(); ++name) WriteName(lines, *name);
}
