#include "obj/ObjWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "obj/ObjFloat.h"
#include "obj/ObjIndexText.h"
#include "obj/ObjTextBlock.h"
#include "obj/SharedUVs.h"
#include "parallel/WorkerPool.h"

namespace {

// Pieces of about a megabyte of text: small enough that a batch of them for
// every thread stays small beside the mesh, large enough for few writes.
constexpr std::size_t kPositionsPerPiece = std::size_t{1} << 15;
constexpr std::size_t kFacesPerPiece = std::size_t{1} << 14;

// The widest line of each kind: keyword, blanks, numbers and the line end.
constexpr std::size_t kPositionLineBytes = 2 + 3 * (kObjFloatMaxChars + 1);
constexpr std::size_t kUVLineBytes = 3 + 2 * (kObjFloatMaxChars + 1);
constexpr std::size_t kCornerBytes = 1 + 2 * kObjIndexMaxChars + 1;  // " v/vt"

// OBJ numbers elements from 1.
char* PutIndex(char* at, std::int32_t index) { return PutObjNumber(at, std::int64_t{index} + 1); }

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

// A keyword line such as "usemtl red" or "o box"; no text after an empty name.
void PutLine(ObjTextBlock& block, std::string_view keyword, std::string_view text) {
    char* at = ObjTextBlock::Put(block.Room(keyword.size() + text.size() + 2), keyword);
    if (!text.empty()) {
        *at++ = ' ';
        at = ObjTextBlock::Put(at, text);
    }
    *at++ = '\n';
    block.Took(at);
}

void PutPositions(ObjTextBlock& block, const std::vector<ObjPosition>& positions, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const ObjPosition& p = positions[i];
        char* at = block.Room(kPositionLineBytes);
        *at++ = 'v';
        *at++ = ' ';
        at = FormatObjFloat(at, p.x);
        *at++ = ' ';
        at = FormatObjFloat(at, p.y);
        *at++ = ' ';
        at = FormatObjFloat(at, p.z);
        *at++ = '\n';
        block.Took(at);
    }
}

void PutUVs(ObjTextBlock& block, const std::vector<ObjTextureCoordinate>& uvs, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const ObjTextureCoordinate& t = uvs[i];
        char* at = block.Room(kUVLineBytes);
        *at++ = 'v';
        *at++ = 't';
        *at++ = ' ';
        at = FormatObjFloat(at, t.u);
        *at++ = ' ';
        at = FormatObjFloat(at, t.v);
        *at++ = '\n';
        block.Took(at);
    }
}

// What a run of faces needs of the faces before it: the material that the
// last written face named and the first name statement not yet written.
struct FaceRun {
    std::size_t begin;
    std::size_t end;
    std::string_view previousMaterial;
    std::size_t nextName;
};

void PutFaces(ObjTextBlock& block, const ObjDocument& document, const WrittenUVs& written, const FaceRun& run) {
    const bool withUVs = !document.uvs.empty();
    const std::vector<ObjNameStatement>& names = document.names;
    std::string_view previousMaterial = run.previousMaterial;
    std::size_t name = run.nextName;
    for (std::size_t f = run.begin; f < run.end; ++f) {
        for (; name < names.size() && names[name].firstFace <= f; ++name) {
            PutLine(block, names[name].keyword, names[name].names);
        }
        const ObjFace& face = document.faces[f];
        if (face.corners.empty()) continue;
        const std::string_view material = MaterialName(document, face.material);
        if (material != previousMaterial) {
            PutLine(block, "usemtl", material);
            previousMaterial = material;
        }
        char* at = block.Room(2 + kCornerBytes * face.corners.size());
        *at++ = 'f';
        for (const ObjCorner& corner : face.corners) {
            *at++ = ' ';
            at = PutIndex(at, corner.vertex);
            if (withUVs) {
                *at++ = '/';
                at = PutIndex(at, written.numberOf[static_cast<std::size_t>(corner.uv)]);
            }
        }
        *at++ = '\n';
        block.Took(at);
    }
}

// One piece of the text between the mtllib lines and the trailing names.
struct Piece {
    enum class Kind { Positions, UVs, Faces } kind;
    FaceRun range;  // of positions or uvs: only begin and end
};

class PieceWriter {
public:
    PieceWriter(const ObjDocument& document, const ObjWriteOptions& options, WorkerPool* workers,
                std::size_t itemsPerPiece)
        : document_(document), written_(options.shareUVs ? ShareUVs(document, workers) : UnsharedUVs(document)) {
        Cut(Piece::Kind::Positions, document.positions.size(), itemsPerPiece ? itemsPerPiece : kPositionsPerPiece);
        Cut(Piece::Kind::UVs, written_.uvs.size(), itemsPerPiece ? itemsPerPiece : kPositionsPerPiece);
        CutFaces(itemsPerPiece ? itemsPerPiece : kFacesPerPiece);
    }

    std::size_t Pieces() const { return pieces_.size(); }

    // Room for piece i at its widest numbers, or for quads at most.
    std::size_t RoomFor(std::size_t i) const {
        const Piece& piece = pieces_[i];
        const std::size_t items = piece.range.end - piece.range.begin;
        switch (piece.kind) {
            case Piece::Kind::Positions: return items * kPositionLineBytes;
            case Piece::Kind::UVs: return items * kUVLineBytes;
            case Piece::Kind::Faces: return items * (2 + 4 * kCornerBytes);
        }
        return 0;
    }

    void Put(ObjTextBlock& block, std::size_t i) const {
        const Piece& piece = pieces_[i];
        switch (piece.kind) {
            case Piece::Kind::Positions:
                PutPositions(block, document_.positions, piece.range.begin, piece.range.end);
                break;
            case Piece::Kind::UVs: PutUVs(block, written_.uvs, piece.range.begin, piece.range.end); break;
            case Piece::Kind::Faces: PutFaces(block, document_, written_, piece.range); break;
        }
    }

    // The names after the last face.
    std::size_t TrailingNames() const { return trailingNames_; }

private:
    void Cut(Piece::Kind kind, std::size_t count, std::size_t perPiece) {
        for (std::size_t begin = 0; begin < count; begin += perPiece) {
            pieces_.push_back({kind, {begin, std::min(count, begin + perPiece), {}, 0}});
        }
    }

    // Carries the material and the name statement that one pass over all the
    // faces would have reached at the start of each run.
    void CutFaces(std::size_t perPiece) {
        const std::vector<ObjFace>& faces = document_.faces;
        const std::vector<ObjNameStatement>& names = document_.names;
        // No name matches the empty one: the first face's material is named.
        std::string_view previousMaterial =
            document_.leadingDefaultMaterial || document_.materials.empty() ? kObjDefaultMaterial : "";
        std::size_t name = 0;
        for (std::size_t begin = 0; begin < faces.size(); begin += perPiece) {
            const std::size_t end = std::min(faces.size(), begin + perPiece);
            // One pass leaves every name before the first that stands at this face or later written.
            while (name < names.size() && names[name].firstFace < begin) ++name;
            pieces_.push_back({Piece::Kind::Faces, {begin, end, previousMaterial, name}});
            for (std::size_t f = end; f > begin; --f) {
                if (faces[f - 1].corners.empty()) continue;
                previousMaterial = MaterialName(document_, faces[f - 1].material);
                break;
            }
        }
        while (name < names.size() && names[name].firstFace < faces.size()) ++name;
        trailingNames_ = name;
    }

    const ObjDocument& document_;
    const WrittenUVs written_;
    std::vector<Piece> pieces_;
    std::size_t trailingNames_ = 0;
};

void Send(std::ostream& out, const ObjTextBlock& block) {
    const std::string_view text = block.Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void SendAll(std::ostream& out, const std::vector<ObjTextBlock>& blocks, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) Send(out, blocks[i]);
}

void WriteInPieces(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options, WorkerPool* workers,
                   std::size_t itemsPerPiece) {
    CheckFinite(document);
    ObjTextBlock block;
    for (const std::string& libraries : document.materialLibraries) PutLine(block, "mtllib", libraries);
    Send(out, block);

    const PieceWriter pieces(document, options, workers, itemsPerPiece);
    // Each batch is formatted on all threads while this one writes the batch
    // before it, so the output waits for the formatting only at the start.
    const std::size_t batch = workers == nullptr ? 1 : static_cast<std::size_t>(workers->Threads()) * 4;
    const std::size_t batches = (pieces.Pieces() + batch - 1) / batch;
    std::vector<ObjTextBlock> blocks[2];
    for (std::vector<ObjTextBlock>& set : blocks) set.resize(std::min(batch, pieces.Pieces()));
    const auto countOf = [&](std::size_t b) { return std::min(batch, pieces.Pieces() - b * batch); };
    // The room comes from this thread's heap, which keeps what the run freed;
    // the workers' heaps would take fresh memory.
    const auto reserveBatch = [&](std::size_t b) {
        for (std::size_t i = 0; i < countOf(b); ++i) blocks[b % 2][i].Reserve(pieces.RoomFor(b * batch + i));
    };
    const auto putBatch = [&](std::size_t b) {
        return [&pieces, &blocks, b, batch](std::int64_t i) {
            ObjTextBlock& into = blocks[b % 2][static_cast<std::size_t>(i)];
            into.Clear();
            pieces.Put(into, b * batch + static_cast<std::size_t>(i));
        };
    };
    if (batches > 0) {
        reserveBatch(0);
        ForEachChunk(workers, static_cast<std::int64_t>(countOf(0)), putBatch(0));
    }
    for (std::size_t b = 0; b < batches && out; ++b) {
        if (b + 1 == batches) {
            SendAll(out, blocks[b % 2], countOf(b));
            break;
        }
        reserveBatch(b + 1);
        ForEachChunkBeside(workers, static_cast<std::int64_t>(countOf(b + 1)), putBatch(b + 1),
                           [&] { SendAll(out, blocks[b % 2], countOf(b)); });
    }

    block.Clear();
    for (std::size_t name = pieces.TrailingNames(); name < document.names.size(); ++name) {
        PutLine(block, document.names[name].keyword, document.names[name].names);
    }
    Send(out, block);
}

}  // namespace

void WriteObj(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options, WorkerPool* workers) {
    WriteInPieces(out, document, options, workers, 0);
}

void WriteObjInPieces(std::ostream& out, const ObjDocument& document, const ObjWriteOptions& options,
                      WorkerPool& workers, std::size_t itemsPerPiece) {
    WriteInPieces(out, document, options, &workers, itemsPerPiece);
}
