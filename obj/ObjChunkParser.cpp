/*
 * Reads one piece of OBJ text into a shared document, in up to two passes. The counting pass looks
 * at keywords alone; its totals let a caller set the before counts of later pieces and size the
 * arrays. The parsing pass then checks every statement and writes each element at the before count
 * plus the running count of its own piece, so that pieces parsed at once touch separate places.
 * Names, material uses and skipped kinds gather in the piece itself, and a failure is stored there
 * instead of being thrown.
 */
#include "obj/ObjChunkParser.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "obj/ObjFloat.h"
#include "obj/ObjFragment.h"
#include "obj/ObjSkippedKinds.h"
#include "obj/ObjStatements.h"
#include "obj/ObjTokens.h"

namespace {

constexpr std::size_t kMaxCorners = 32767;  // FaceRecord::cornerCount is 16-bit signed
constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();  // corner indices are 32-bit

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

// One pass over one piece. The running counts in chunk_.elements serve both as the place of the
// next element and as the limit for indices, so each is raised only after its element has been
// stored.
class ChunkParser {
public:
    ChunkParser(ObjChunk& chunk, std::string_view sourceName, ObjDocument& document, bool presized)
        : chunk_(chunk), source_(sourceName), document_(document), presized_(presized) {}

    void Parse() {
        // Starting from linesBefore makes the line numbers in errors those of the whole file.
        ObjStatementReader statements(chunk_.text, chunk_.linesBefore);
        try {
            while (!statements.Done()) {
                const std::string_view statement = statements.Next();
                line_ = statements.StatementLine();
                ParseStatement(statement);
            }
        } catch (ObjError& error) {
            // Kept rather than thrown, since several pieces may be read at once and the error to
            // report is the first in file order, not the first to happen. What was gathered before
            // it stays in the piece.
            chunk_.error = std::move(error);
        }
        chunk_.lines = statements.Lines() - chunk_.linesBefore;
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const { throw ObjError(std::string(source_), line_, reason); }

    // What the file holds up to here.
    std::size_t Positions() const { return chunk_.before.positions + chunk_.elements.positions; }
    std::size_t UVs() const { return chunk_.before.uvs + chunk_.elements.uvs; }
    std::size_t Normals() const { return chunk_.before.normals + chunk_.elements.normals; }

    template <class Element>
    void Put(std::vector<Element>& array, std::size_t at, Element&& element) {
        // A presized array already has the slot, and push_back would move memory that other
        // threads write to. When appending, at is not used: the array's size is already that
        // place.
        if (presized_) {
            array[at] = std::move(element);
        } else {
            array.push_back(std::move(element));
        }
    }

    void Skip(std::string_view keyword) {
        // A linear search is enough for the few distinct keywords, and keeps them in order of
        // first appearance.
        for (ObjSkippedStatements& kind : chunk_.skipped) {
            if (kind.keyword == keyword) {
                ++kind.count;
                return;
            }
        }
        chunk_.skipped.push_back({std::string(keyword), 1});
    }

    // A name is written back as it was read, so it must read back the same:
    // a control byte would make the written file look like binary data (so it
    // is refused here, also beyond the head that the format check looks at),
    // and a backslash at its end would continue the written line.
    std::string_view Name(std::string_view text) const {
        // Tab, form feed and vertical tab pass, as the format check does not count them as binary
        // either.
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
        // Taking the keyword also removes it from statement, so the branches below get the
        // arguments alone.
        const std::string_view keyword = NextObjToken(statement);
        if (keyword.empty()) return;
        if (keyword == "v") {
            ParseVertex(statement);
        } else if (keyword == "f") {
            ParseFace(statement);
        } else if (keyword == "vt") {
            ParseTextureCoordinate(statement);
        } else if (keyword == "o" || keyword == "g") {
            // firstFace counts from the start of the file, so the joiner can append these records
            // without adjusting them.
            chunk_.names.push_back({std::string(keyword), std::string(Name(TrimObjBlanks(statement))),
                                    chunk_.before.faces + chunk_.elements.faces});
        } else if (keyword == "s") {
            const std::string_view group = TrimObjBlanks(statement);
            // A bare s counts as off.
            if (group != "off" && group != "0" && !group.empty()) chunk_.smoothingGroups = true;
        } else if (keyword == "vn") {
            // Only counted, so that face corners can name them.
            CheckRoom(Normals(), "normals");
            ++chunk_.elements.normals;
        } else if (FindObjSkippedKind(keyword) != nullptr) {
            // The position of this branch matters little to known keywords, but it must come
            // before the final else, which refuses the rest.
            Skip(keyword);
        } else if (keyword == "usemtl") {
            const std::string_view name = Name(TrimObjBlanks(statement));
            // An empty name, as some exporters write for faces without a
            // material, is the default material.
            chunk_.materialUses.push_back(
                {line_, chunk_.elements.faces, std::string(name.empty() ? kObjDefaultMaterial : name)});
        } else if (keyword == "mtllib") {
            const std::string_view libraries = Name(TrimObjBlanks(statement));
            // Unlike an empty usemtl, this has no default to stand for it.
            if (libraries.empty()) Fail("mtllib needs a file name");
            chunk_.materialLibraries.emplace_back(libraries);
        } else {
            Fail("unsupported statement " + ShownFragment(keyword));
        }
    }

    // Reads up to max numbers into values and returns how many there were.
    std::size_t ParseNumbers(std::string_view args, float* values, std::size_t max, const char* usage) {
        // Slots past the returned count are left untouched, so a caller that reads them must set
        // them beforehand.
        std::size_t count = 0;
        for (std::string_view token = NextObjToken(args); !token.empty(); token = NextObjToken(args)) {
            float value = 0;
            // Tested before parsing, so one number too many gives the usage message even if it is
            // malformed, and nothing is written past the end of values.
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
        // Five numbers fit neither form: 3 is a plain position, 4 adds w and 6 adds a colour. The
        // extras are checked as numbers and then dropped.
        if (count != 3 && count != 4 && count != 6) Fail(kUsage);
        CheckRoom(Positions(), "vertices");
        Put(document_.positions, Positions(), ObjPosition{values[0], values[1], values[2]});
        ++chunk_.elements.positions;
    }

    void ParseTextureCoordinate(std::string_view args) {
        constexpr const char* kUsage = "vt needs u, optionally followed by v and w";
        // The zeros supply v when only u is given. A third number is read to check it, but not
        // stored.
        float values[3] = {0, 0, 0};
        if (ParseNumbers(args, values, 3, kUsage) == 0) Fail(kUsage);
        CheckRoom(UVs(), "texture coordinates");
        Put(document_.uvs, UVs(), ObjTextureCoordinate{values[0], values[1]});
        ++chunk_.elements.uvs;
    }

    void CheckRoom(std::size_t count, const char* what) const {
        // Equality is enough, as counts grow by one. A piece that begins beyond the limit follows
        // one that fails at or before it, and that earlier error is the one reported.
        if (count == kMaxElements) Fail("more than " + std::to_string(kMaxElements) + " " + what);
    }

    // An OBJ index of one of count elements: 1 to count, or -1 (the latest) to -count.
    // Digits after an optional '-', read by hand: this runs for every corner.
    std::int32_t ResolveIndex(std::string_view text, std::size_t count, const char* what) {
        // Both forms become an index from 0. With 8 elements so far, "3" gives 2, "-1" gives 8 - 1
        // = 7 and "-8" gives 0, while "9" and "-9" are out of range. Elements defined later in the
        // file cannot be referred to.
        const char* at = text.data();
        const char* const last = at + text.size();
        const bool negative = at != last && *at == '-';
        if (negative) ++at;
        if (at == last) Fail(std::string("bad ") + what + " index " + ShownFragment(text));
        // Past this the magnitude stops growing: it is out of range anyway.
        constexpr std::uint64_t kHuge = std::uint64_t{1} << 60;
        // A magnitude of at most 2^60 times ten plus nine still fits 64 bits, so a very long run
        // of digits cannot wrap round to a valid index.
        std::uint64_t magnitude = 0;
        for (; at != last; ++at) {
            // The subtraction is unsigned: a character below '0' wraps to a huge value, so one
            // comparison rejects both sides of the digit range.
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
            if (digit > 9) Fail(std::string("bad ") + what + " index " + ShownFragment(text));
            if (magnitude <= kHuge) magnitude = magnitude * 10 + digit;
        }
        if (magnitude == 0) Fail(std::string(what) + " index 0: indices start at 1");
        if (magnitude > count) {
            Fail(std::string(what) + " index " + std::string(text) + " out of range (" + std::to_string(count) +
                 " defined so far)");
        }
        // Magnitude lies in 1 to count here, so neither subtraction goes below zero.
        return static_cast<std::int32_t>(negative ? count - magnitude : magnitude - 1);
    }

    void ParseFace(std::string_view args) {
        // Cleared, not rebuilt, so that its memory serves from face to face.
        corners_.clear();
        bool firstHasUV = false;
        for (std::string_view token = NextObjToken(args); !token.empty(); token = NextObjToken(args)) {
            const std::optional<CornerText> parts = SplitCorner(token);
            if (!parts) Fail("bad face corner " + ShownFragment(token));
            const auto& [vertex, uv, normal] = *parts;
            // uv stays 0 for a corner without one, which readers of the document ignore when it
            // has no texture coordinates.
            ObjCorner corner{ResolveIndex(vertex, Positions(), "vertex"), 0};
            if (!uv.empty()) corner.uv = ResolveIndex(uv, UVs(), "texture coordinate");
            // Normals are not kept, so the result is dropped; the call is there to refuse a bad or
            // out-of-range index.
            if (!normal.empty()) ResolveIndex(normal, Normals(), "normal");
            if (corners_.empty()) {
                // The first corner decides for the whole face. ObjCorner has no mark for a missing
                // uv, so a mixed face could not be represented.
                firstHasUV = !uv.empty();
            } else if (firstHasUV != !uv.empty()) {
                Fail("face mixes corners with and without texture coordinates");
            }
            if (corners_.size() == kMaxCorners) {
                Fail("face has more than " + std::to_string(kMaxCorners) + " corners");
            }
            corners_.push_back(corner);
        }
        // One or two corners are accepted; only an empty face is refused.
        if (corners_.empty()) Fail("f needs at least one corner");
        chunk_.anyFaceWithUV = chunk_.anyFaceWithUV || firstHasUV;
        // Built from the gathered corners: one allocation of the face's size.
        ObjFace face;
        face.corners.assign(corners_.begin(), corners_.end());
        Put(document_.faces, chunk_.before.faces + chunk_.elements.faces, std::move(face));
        ++chunk_.elements.faces;
    }

    ObjChunk& chunk_;
    std::string_view source_;
    ObjDocument& document_;
    const bool presized_;
    std::size_t line_ = 0;
    std::vector<ObjCorner> corners_;  // of the face under way
};

}  // namespace

// Must recognise the same four keywords as ParseStatement: an element parsed but not counted here
// would be written past its piece's places. Arguments are not looked at, so malformed statements
// are counted too.
void CountObjChunk(ObjChunk& chunk) {
    ObjStatementReader statements(chunk.text, chunk.linesBefore);
    ObjElementCounts& counted = chunk.elements;
    while (!statements.Done()) {
        std::string_view statement = statements.Next();
        const std::string_view keyword = NextObjToken(statement);
        if (keyword.size() == 1) {
            // Each comparison adds 1 or 0.
            counted.positions += keyword[0] == 'v';
            counted.faces += keyword[0] == 'f';
        } else if (keyword.size() == 2 && keyword[0] == 'v') {
            counted.uvs += keyword[1] == 't';
            counted.normals += keyword[1] == 'n';
        }
    }
    // A difference, so the result does not depend on whether linesBefore has been set yet.
    chunk.lines = statements.Lines() - chunk.linesBefore;
}

void ParseObjChunk(ObjChunk& chunk, std::string_view sourceName, ObjDocument& document, bool presized) {
    // The parser uses elements as running counts from zero. Left at the counted totals, they would
    // shift every write and index by a whole piece.
    chunk.elements = {};
    ChunkParser(chunk, sourceName, document, presized).Parse();
}
