#include "obj/ObjReader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "obj/ForeignFormat.h"
#include "obj/ObjFloat.h"
#include "obj/ObjFragment.h"

namespace {

constexpr std::size_t kMaxCorners = 32767;    // FaceRecord::cornerCount is 16-bit signed
constexpr std::size_t kMaxMaterials = 65536;  // FaceRecord::materialIndex is 16-bit
constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();  // corner indices are 32-bit

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first blank-separated token of text.
std::string_view NextToken(std::string_view& text) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

struct SkippedKind {
    std::string_view keyword;
    std::string_view what;  // plural
};

// Statements without polygons: point, line and free-form geometry, and the
// display and rendering attributes that only they or a renderer use.
constexpr SkippedKind kSkippedKinds[] = {
    {"p", "point elements"},
    {"l", "line elements"},
    {"curv", "curves"},
    {"curv2", "curves on surfaces"},
    {"surf", "surfaces"},
    {"vp", "parameter-space vertices"},
    {"cstype", "free-form type statements"},
    {"deg", "free-form degree statements"},
    {"bmat", "basis matrices"},
    {"step", "step sizes"},
    {"parm", "parameter values"},
    {"trim", "trimming loops"},
    {"hole", "hole loops"},
    {"scrv", "special curves"},
    {"sp", "special points"},
    {"end", "free-form end statements"},
    {"con", "connectivity statements"},
    {"mg", "merging groups"},
    {"bevel", "bevel statements"},
    {"c_interp", "colour interpolation statements"},
    {"d_interp", "dissolve interpolation statements"},
    {"lod", "level-of-detail statements"},
    {"usemap", "texture map statements"},
    {"maplib", "texture map libraries"},
    {"shadow_obj", "shadow objects"},
    {"trace_obj", "ray-tracing objects"},
    {"ctech", "curve approximation statements"},
    {"stech", "surface approximation statements"},
    {"call", "call statements"},
    {"csh", "shell commands"},
};

const SkippedKind* FindSkippedKind(std::string_view keyword) {
    for (const SkippedKind& kind : kSkippedKinds) {
        if (kind.keyword == keyword) return &kind;
    }
    return nullptr;
}

struct CornerText {
    std::string_view vertex;
    std::string_view uv;      // empty: none
    std::string_view normal;  // empty: none
};

// "v", "v/vt", "v/vt/vn" or "v//vn", where an empty vt or vn (as in "v/" or
// "v/vt/", which exporters write) is none; none for any other shape.
std::optional<CornerText> SplitCorner(std::string_view token) {
    CornerText parts;
    const std::size_t slash1 = token.find('/');
    parts.vertex = token.substr(0, slash1);
    if (slash1 != std::string_view::npos) {
        const std::size_t slash2 = token.find('/', slash1 + 1);
        if (slash2 == std::string_view::npos) {
            parts.uv = token.substr(slash1 + 1);
        } else {
            parts.uv = token.substr(slash1 + 1, slash2 - slash1 - 1);
            parts.normal = token.substr(slash2 + 1);
        }
    }
    if (parts.vertex.empty()) return std::nullopt;
    return parts;
}

class ObjParser {
public:
    explicit ObjParser(std::string_view sourceName) : source_(sourceName) {}

    ObjDocument Parse(std::string_view text) {
        if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
        if (const std::optional<std::string_view> format = ForeignFormatName(text)) {
            ++line_;
            Fail("this looks like " + std::string(*format) + ", not OBJ; only OBJ text is read");
        }
        std::string joined;
        while (!text.empty()) {
            std::string_view statement = NextLine(text);
            if (EndsWithContinuation(statement)) {
                // A backslash at the end of a line continues the statement on the next.
                joined.clear();
                const std::size_t firstLine = line_;
                while (EndsWithContinuation(statement) && !text.empty()) {
                    joined.append(WithoutContinuation(statement)).push_back(' ');
                    statement = NextLine(text);
                }
                joined.append(EndsWithContinuation(statement) ? WithoutContinuation(statement) : statement);
                const std::size_t lastLine = line_;
                line_ = firstLine;
                ParseStatement(joined);
                line_ = lastLine;
            } else {
                ParseStatement(statement);
            }
        }
        if (!anyFaceWithUV_) document_.uvs.clear();
        return std::move(document_);
    }

private:
    static std::string_view WithoutComment(std::string_view line) { return line.substr(0, line.find('#')); }

    static bool EndsWithContinuation(std::string_view line) {
        line = Trim(line);
        return !line.empty() && line.back() == '\\';
    }

    static std::string_view WithoutContinuation(std::string_view line) {
        line = Trim(line);
        return line.substr(0, line.size() - 1);
    }

    // The next line without its comment.
    std::string_view NextLine(std::string_view& text) {
        ++line_;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        return WithoutComment(line);
    }

    void Skip(std::string_view keyword) {
        for (ObjSkippedStatements& kind : document_.skipped) {
            if (kind.keyword == keyword) {
                ++kind.count;
                return;
            }
        }
        document_.skipped.push_back({std::string(keyword), 1});
    }

    [[noreturn]] void Fail(const std::string& reason) const { throw ObjError(std::string(source_), line_, reason); }

    // A name is written back as it was read, so it must read back the same:
    // a control byte would make the written file look like binary data (so it
    // is refused here, also beyond the head that the format check looks at),
    // and a backslash at its end would continue the written line.
    std::string_view Name(std::string_view text) const {
        for (const char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte < 0x20 && byte != '\t' && byte != '\f' && byte != '\v') {
                Fail("a name holds a control byte: " + ShownFragment(text));
            }
        }
        if (!text.empty() && text.back() == '\\') Fail("a name ends with a backslash: " + ShownFragment(text));
        return text;
    }

    void ParseStatement(std::string_view statement) {
        const std::string_view keyword = NextToken(statement);
        if (keyword.empty()) return;
        if (keyword == "o" || keyword == "g") {
            document_.names.push_back(
                {std::string(keyword), std::string(Name(Trim(statement))), document_.faces.size()});
        } else if (keyword == "s") {
            const std::string_view group = Trim(statement);
            if (group != "off" && group != "0" && !group.empty()) document_.smoothingGroups = true;
        } else if (keyword == "vn") {
            // Only counted, so that face corners can name them.
            CheckRoom(document_.normals, "normals");
            ++document_.normals;
        } else if (FindSkippedKind(keyword) != nullptr) {
            Skip(keyword);
        } else if (keyword == "v") {
            ParseVertex(statement);
        } else if (keyword == "vt") {
            ParseTextureCoordinate(statement);
        } else if (keyword == "f") {
            ParseFace(statement);
        } else if (keyword == "usemtl") {
            UseMaterial(Name(Trim(statement)));
        } else if (keyword == "mtllib") {
            const std::string_view libraries = Name(Trim(statement));
            if (libraries.empty()) Fail("mtllib needs a file name");
            document_.materialLibraries.emplace_back(libraries);
        } else {
            Fail("unsupported statement " + ShownFragment(keyword));
        }
    }

    // Reads up to max numbers into values and returns how many there were.
    std::size_t ParseNumbers(std::string_view args, float* values, std::size_t max, const char* usage) {
        std::size_t count = 0;
        for (std::string_view token = NextToken(args); !token.empty(); token = NextToken(args)) {
            float value = 0;
            if (count == max) Fail(usage);
            switch (ParseObjFloat(token, value)) {
                case ObjFloatParse::Ok: break;
                case ObjFloatParse::Malformed: Fail("not a number: " + ShownFragment(token));
                case ObjFloatParse::NotFinite: Fail("not a finite 32-bit float: " + ShownFragment(token));
            }
            values[count++] = value;
        }
        return count;
    }

    void ParseVertex(std::string_view args) {
        constexpr const char* kUsage = "v needs x y z, optionally followed by w or by r g b";
        float values[6];
        const std::size_t count = ParseNumbers(args, values, 6, kUsage);
        if (count != 3 && count != 4 && count != 6) Fail(kUsage);
        CheckRoom(document_.positions.size(), "vertices");
        document_.positions.push_back({values[0], values[1], values[2]});
    }

    void ParseTextureCoordinate(std::string_view args) {
        constexpr const char* kUsage = "vt needs u, optionally followed by v and w";
        float values[3] = {0, 0, 0};
        if (ParseNumbers(args, values, 3, kUsage) == 0) Fail(kUsage);
        CheckRoom(document_.uvs.size(), "texture coordinates");
        document_.uvs.push_back({values[0], values[1]});
    }

    void CheckRoom(std::size_t count, const char* what) const {
        if (count == kMaxElements) Fail("more than " + std::to_string(kMaxElements) + " " + what);
    }

    // An OBJ index of one of count elements: 1 to count, or -1 (the latest) to -count.
    std::int32_t ResolveIndex(std::string_view text, std::size_t count, const char* what) {
        std::int64_t index = 0;
        const char* const last = text.data() + text.size();
        const auto [end, error] = std::from_chars(text.data(), last, index);
        if (error == std::errc::invalid_argument || end != last) {
            Fail(std::string("bad ") + what + " index " + ShownFragment(text));
        }
        if (error == std::errc() && index == 0) Fail(std::string(what) + " index 0: indices start at 1");
        const auto available = static_cast<std::int64_t>(count);
        if (error == std::errc::result_out_of_range || index > available || index < -available) {
            Fail(std::string(what) + " index " + std::string(text) + " out of range (" + std::to_string(count) +
                 " defined so far)");
        }
        return static_cast<std::int32_t>(index > 0 ? index - 1 : available + index);
    }

    void ParseFace(std::string_view args) {
        ObjFace face;
        bool firstHasUV = false;
        for (std::string_view token = NextToken(args); !token.empty(); token = NextToken(args)) {
            const std::optional<CornerText> parts = SplitCorner(token);
            if (!parts) Fail("bad face corner " + ShownFragment(token));
            const auto& [vertex, uv, normal] = *parts;
            ObjCorner corner{ResolveIndex(vertex, document_.positions.size(), "vertex"), 0};
            if (!uv.empty()) corner.uv = ResolveIndex(uv, document_.uvs.size(), "texture coordinate");
            if (!normal.empty()) ResolveIndex(normal, document_.normals, "normal");
            if (face.corners.empty()) {
                firstHasUV = !uv.empty();
            } else if (firstHasUV != !uv.empty()) {
                Fail("face mixes corners with and without texture coordinates");
            }
            if (face.corners.size() == kMaxCorners) {
                Fail("face has more than " + std::to_string(kMaxCorners) + " corners");
            }
            face.corners.push_back(corner);
        }
        if (face.corners.empty()) Fail("f needs at least one corner");
        anyFaceWithUV_ = anyFaceWithUV_ || firstHasUV;
        if (!currentMaterial_) {
            currentMaterial_ = 0;
            defaultMaterialUsed_ = true;
            document_.leadingDefaultMaterial = true;
        }
        face.material = *currentMaterial_;
        document_.faces.push_back(std::move(face));
    }

    // An empty name, as some exporters write for faces without a material,
    // is the default material.
    void UseMaterial(std::string_view name) {
        if (name.empty()) name = kObjDefaultMaterial;
        if (document_.materials.empty() && defaultMaterialUsed_) AddMaterial(kObjDefaultMaterial);
        const auto found = materialNumbers_.find(std::string(name));
        if (found != materialNumbers_.end()) {
            currentMaterial_ = found->second;
            return;
        }
        currentMaterial_ = AddMaterial(name);
    }

    std::uint16_t AddMaterial(std::string_view name) {
        std::vector<std::string>& materials = document_.materials;
        if (materials.size() == kMaxMaterials) Fail("more than " + std::to_string(kMaxMaterials) + " materials");
        const auto number = static_cast<std::uint16_t>(materials.size());
        materials.emplace_back(name);
        materialNumbers_.emplace(name, number);
        return number;
    }

    std::string_view source_;
    std::size_t line_ = 0;
    ObjDocument document_;
    bool anyFaceWithUV_ = false;
    std::optional<std::uint16_t> currentMaterial_;  // none before the first face or usemtl
    bool defaultMaterialUsed_ = false;
    std::unordered_map<std::string, std::uint16_t> materialNumbers_;
};

}  // namespace

ObjDocument ParseObj(std::string_view text, std::string_view sourceName) { return ObjParser(sourceName).Parse(text); }

std::string DescribeSkipped(const ObjSkippedStatements& skipped) {
    const SkippedKind* kind = FindSkippedKind(skipped.keyword);
    const std::string_view what = kind != nullptr ? kind->what : "statements";
    return "skipped " + std::to_string(skipped.count) + " " + std::string(what) + " (" + skipped.keyword + ")";
}
