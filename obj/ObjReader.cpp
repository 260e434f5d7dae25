/*
 * Turns OBJ text into a document, in one thread or in pieces. The byte-order mark is removed and
 * foreign formats are refused first. Cut text is then counted in parallel, given its places by
 * running totals, and parsed in parallel into presized arrays. A joiner goes through the pieces
 * one after another to settle what depends on earlier text: material numbers, notes and which
 * error comes first. It yields runs of faces, whose materials are written last, again in parallel.
 * The single-thread path uses the same parser and joiner with one piece.
 */
#include "obj/ObjReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "obj/ForeignFormat.h"
#include "obj/ObjChunkParser.h"
#include "obj/ObjSkippedKinds.h"
#include "obj/ObjStatements.h"
#include "parallel/WorkerPool.h"

namespace {

constexpr std::size_t kMaxMaterials = 65536;  // FaceRecord::materialIndex is 16-bit
constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Pieces smaller than this are not worth a thread.
constexpr std::int64_t kMinimumChunkBytes = std::int64_t{1} << 20;

// Faces [begin, end) of the whole file take material.
struct MaterialRun {
    // Numbered across the file, so runs can be applied in any order. They do not overlap.
    std::size_t begin;
    std::size_t end;
    std::uint16_t material;
};

// Joins the pieces in file order: what one reading of the whole would have
// made of the material statements, and the notes. Throws the first error.
class ChunkJoiner {
public:
    ChunkJoiner(std::string_view sourceName, ObjDocument& document) : source_(sourceName), document_(document) {}

    // Call once for each piece, in file order: the current material and the material numbers carry
    // over from one to the next. Strings are moved out of the piece.
    void Join(ObjChunk& chunk) {
        for (std::string& libraries : chunk.materialLibraries)
            document_.materialLibraries.push_back(std::move(libraries));
        for (ObjNameStatement& name : chunk.names) document_.names.push_back(std::move(name));
        for (const ObjSkippedStatements& kind : chunk.skipped) Skip(kind);
        document_.normals += chunk.elements.normals;
        document_.smoothingGroups = document_.smoothingGroups || chunk.smoothingGroups;
        anyFaceWithUV_ = anyFaceWithUV_ || chunk.anyFaceWithUV;
        JoinMaterials(chunk);
        // Thrown after the materials are joined: the piece's material uses all precede the
        // statement that stopped its reading, so exceeding the material limit is the earlier
        // error.
        if (chunk.error) throw *chunk.error;
    }

    // After the last piece.
    void Finish() {
        // Coordinates that no face refers to are dropped, and an empty array is how the document
        // says it has none.
        if (!anyFaceWithUV_) document_.uvs.clear();
    }

    const std::vector<MaterialRun>& Runs() const { return runs_; }

private:
    void Skip(const ObjSkippedStatements& skipped) {
        for (ObjSkippedStatements& kind : document_.skipped) {
            if (kind.keyword == skipped.keyword) {
                kind.count += skipped.count;
                return;
            }
        }
        document_.skipped.push_back(skipped);
    }

    // Splits the piece's faces at its usemtl statements. With 5 faces and one usemtl after 2,
    // faces 0 and 1 keep the material in force, possibly from an earlier piece, and 2 to 4 take
    // the new one.
    void JoinMaterials(const ObjChunk& chunk) {
        std::size_t face = 0;  // in the piece
        for (const ObjMaterialUse& use : chunk.materialUses) {
            AddRun(chunk, face, use.facesBefore);
            face = use.facesBefore;
            UseMaterial(use);
        }
        AddRun(chunk, face, chunk.elements.faces);
    }

    // Faces [begin, end) of the piece take the current material.
    void AddRun(const ObjChunk& chunk, std::size_t begin, std::size_t end) {
        // Returning before the default is chosen matters: a usemtl ahead of all faces must not
        // bring in the default material.
        if (begin == end) return;
        if (!currentMaterial_) {
            // Number 0 is taken while the table is still empty. If no usemtl follows, the table
            // stays empty.
            currentMaterial_ = 0;
            defaultMaterialUsed_ = true;
            document_.leadingDefaultMaterial = true;
        }
        runs_.push_back({chunk.before.faces + begin, chunk.before.faces + end, *currentMaterial_});
    }

    void UseMaterial(const ObjMaterialUse& use) {
        // The default's name enters the table just before the first named material, so it gets the
        // 0 its faces already carry. If that usemtl names the default itself, the lookup below
        // finds it.
        if (document_.materials.empty() && defaultMaterialUsed_) AddMaterial(kObjDefaultMaterial, use.line);
        const auto found = materialNumbers_.find(use.name);
        currentMaterial_ = found != materialNumbers_.end() ? found->second : AddMaterial(use.name, use.line);
    }

    std::uint16_t AddMaterial(std::string_view name, std::size_t line) {
        std::vector<std::string>& materials = document_.materials;
        // Tested before adding, so numbers run from 0 to 65535 and the cast below loses nothing.
        if (materials.size() == kMaxMaterials) {
            throw ObjError(std::string(source_), line, "more than " + std::to_string(kMaxMaterials) + " materials");
        }
        const auto number = static_cast<std::uint16_t>(materials.size());
        materials.emplace_back(name);
        materialNumbers_.emplace(name, number);
        return number;
    }

    std::string_view source_;
    ObjDocument& document_;
    bool anyFaceWithUV_ = false;
    std::optional<std::uint16_t> currentMaterial_;  // none before the first face or usemtl
    bool defaultMaterialUsed_ = false;
    std::unordered_map<std::string, std::uint16_t> materialNumbers_;
    std::vector<MaterialRun> runs_;
};

void ApplyRun(ObjDocument& document, const MaterialRun& run) {
    for (std::size_t f = run.begin; f < run.end; ++f) document.faces[f].material = run.material;
}

// Pieces of about equal size, each starting where a statement does.
std::vector<ObjChunk> CutIntoChunks(std::string_view text, std::int64_t count) {
    // May return fewer than count pieces, and none for empty text. The pieces are views that
    // follow one another without gaps, so text must outlive them.
    std::vector<ObjChunk> chunks;
    std::size_t begin = 0;
    for (std::int64_t i = 1; i <= count && begin < text.size(); ++i) {
        const auto goal =
            static_cast<std::size_t>(RangeOfChunk(static_cast<std::int64_t>(text.size()), count, i).begin);
        // A long statement can carry the last boundary beyond this goal; begin + 1 then keeps the
        // search moving forward. The last piece takes whatever remains.
        const std::size_t end = i == count ? text.size() : ObjStatementBoundary(text, std::max(goal, begin + 1));
        chunks.emplace_back().text = text.substr(begin, end - begin);
        begin = end;
    }
    return chunks;
}

ObjDocument ParseInOneThread(std::string_view text, std::string_view sourceName) {
    ObjDocument document;
    ObjChunk chunk;
    chunk.text = text;
    // The before counts are all zero here and the arrays empty, so appending puts elements where
    // presized writing would.
    ParseObjChunk(chunk, sourceName, document, false);
    ChunkJoiner joiner(sourceName, document);
    joiner.Join(chunk);
    joiner.Finish();
    for (const MaterialRun& run : joiner.Runs()) ApplyRun(document, run);
    return document;
}

// Counts every piece's elements first, so that each knows where its own go
// and what its indices refer to; then reads them all at once.
ObjDocument ParseInChunks(std::string_view sourceName, WorkerPool& workers, std::vector<ObjChunk>& chunks) {
    workers.ForEachChunk(static_cast<std::int64_t>(chunks.size()),
                         [&](std::int64_t i) { CountObjChunk(chunks[static_cast<std::size_t>(i)]); });
    ObjElementCounts total;
    std::size_t lines = 0;
    for (ObjChunk& chunk : chunks) {
        // Each piece gets the sum of those before it. If the first holds 100 vertices, the second
        // stores its first at 100, and a "-1" ahead of that resolves to 99.
        chunk.before = total;
        chunk.linesBefore = lines;
        total.positions += chunk.elements.positions;
        total.uvs += chunk.elements.uvs;
        total.normals += chunk.elements.normals;
        total.faces += chunk.elements.faces;
        lines += chunk.lines;
    }
    ObjDocument document;
    // Sized before the workers start, as the arrays must not move while pieces write into them.
    document.positions.resize(total.positions);
    document.uvs.resize(total.uvs);
    document.faces.resize(total.faces);
    workers.ForEachChunk(static_cast<std::int64_t>(chunks.size()), [&](std::int64_t i) {
        ParseObjChunk(chunks[static_cast<std::size_t>(i)], sourceName, document, true);
    });
    ChunkJoiner joiner(sourceName, document);
    // In order and in one thread, so the first piece with an error throws. The pieces before it
    // were read to their end, so its line number and index limits are right.
    for (ObjChunk& chunk : chunks) joiner.Join(chunk);
    joiner.Finish();
    const std::vector<MaterialRun>& runs = joiner.Runs();
    const auto runCount = static_cast<std::int64_t>(runs.size());
    // Runs may differ widely in length; they are shared out by number, not by faces.
    const std::int64_t runChunks = ChunkCountFor(workers, runCount, 1);
    workers.ForEachChunk(runChunks, [&](std::int64_t i) {
        const ChunkRange range = RangeOfChunk(runCount, runChunks, i);
        for (std::int64_t r = range.begin; r < range.end; ++r) ApplyRun(document, runs[static_cast<std::size_t>(r)]);
    });
    return document;
}

// What the text is after its byte-order mark; throws for another format.
std::string_view ObjText(std::string_view text, std::string_view sourceName) {
    // The mark would otherwise stick to the first keyword. It holds no line break, so line numbers
    // do not change.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    if (const std::optional<std::string_view> format = ForeignFormatName(text)) {
        throw ObjError(std::string(sourceName), 1,
                       "this looks like " + std::string(*format) + ", not OBJ; only OBJ text is read");
    }
    return text;
}

ObjDocument ParseCut(std::string_view text, std::string_view sourceName, WorkerPool& workers, std::int64_t pieces) {
    std::vector<ObjChunk> chunks = CutIntoChunks(text, pieces);
    // A single piece gains nothing from counting first, and empty text has no piece at all.
    if (chunks.size() < 2) return ParseInOneThread(text, sourceName);
    return ParseInChunks(sourceName, workers, chunks);
}

}  // namespace

ObjDocument ParseObj(std::string_view text, std::string_view sourceName, WorkerPool* workers) {
    text = ObjText(text, sourceName);
    // Without workers, or with one thread, the counting pass would only be extra work.
    if (workers == nullptr || workers->Threads() == 1) return ParseInOneThread(text, sourceName);
    return ParseCut(text, sourceName, *workers,
                    ChunkCountFor(*workers, static_cast<std::int64_t>(text.size()), kMinimumChunkBytes));
}

ObjDocument ParseObjInPieces(std::string_view text, std::string_view sourceName, WorkerPool& workers,
                             std::size_t pieceBytes) {
    text = ObjText(text, sourceName);
    // Rounded up: 10 bytes in pieces of 4 give 3. pieceBytes must not be zero, as it is the
    // divisor.
    return ParseCut(text, sourceName, workers, static_cast<std::int64_t>((text.size() + pieceBytes - 1) / pieceBytes));
}

std::string DescribeSkipped(const ObjSkippedStatements& skipped) {
    const ObjSkippedKind* kind = FindObjSkippedKind(skipped.keyword);
    // A keyword without an entry still gets a readable line, such as "skipped 3 statements (abc)".
    const std::string_view what = kind != nullptr ? kind->what : "statements";
    return "skipped " + std::to_string(skipped.count) + " " + std::string(what) + " (" + skipped.keyword + ")";
}
