/*
 * Connects the command's input and output to the readers and writers of the formats other than
 * OBJ. Reading loads the whole input into memory before it is parsed. Writing goes from an ostream
 * through a block buffer into the descriptor's buffer, which remembers the error, so that error is
 * asked for only after the last block has been handed on.
 */
#include <ostream>
#include <streambuf>
#include <vector>

#include "cli/FdOutputBuffer.h"
#include "cli/InputMesh.h"
#include "cli/InputText.h"
#include "cli/Interrupt.h"
#include "cli/OtherFormats.h"
#include "formats/ForeignMesh.h"
#include "obj/ObjDocument.h"

namespace {

// The writers hand over a line at a time; the descriptor gets blocks of 1 MiB.
class BlockBuffer final : public std::streambuf {
public:
    explicit BlockBuffer(std::streambuf& target) : target_(target), block_(1 << 20) {
        setp(block_.data(), block_.data() + block_.size());
    }
    // Hands over the last, partly filled block, so the target has to outlive this buffer. A
    // failure here cannot be returned; WriteOtherFormat gets it from the target instead.
    ~BlockBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        // The block is emptied first, so the sputc below finds room and does not come back here.
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        // not_eof turns an eof argument, which means "flush, no character", into another value,
        // because returning eof would signal failure.
        return traits_type::not_eof(c);
    }
    int sync() override {
        const std::streamsize count = pptr() - pbase();
        const bool written = target_.sputn(pbase(), count) == count;
        // The block is reset even after a short write, so the same bytes are not handed over
        // twice. The -1 makes the stream set its bad bit.
        setp(block_.data(), block_.data() + block_.size());
        return written ? 0 : -1;
    }

private:
    std::streambuf& target_;
    std::vector<char> block_;
};

// The host gives every result a material table; only names other than the
// default one are the source's materials.
bool UsesNamedMaterials(const vornhost::MeshData& mesh) {
    // Looks at the faces and not just at the table, so a named material that no face uses causes
    // no warning. An index beyond the table counts as unnamed.
    for (const vornhost::MeshFace& face : mesh.faces) {
        if (face.material < mesh.materials.size() && mesh.materials[face.material].name != kObjDefaultMaterial) {
            return true;
        }
    }
    return false;
}

void WarnOfWhatTheFormatDrops(bool quiet, MeshFormat format, const vornhost::MeshData& mesh) {
    const bool holdsUvs = format == MeshFormat::Ply || format == MeshFormat::PlyBinary || format == MeshFormat::Gltf ||
                          format == MeshFormat::Glb;
    const bool holdsMaterials = format == MeshFormat::Gltf || format == MeshFormat::Glb;
    std::string dropped;
    if (!holdsUvs && !mesh.uvs.empty()) dropped = "the texture coordinates";
    // For a mesh with both, STL gives "the texture coordinates and the materials", PLY gives "the
    // materials" alone, and glTF gives no warning.
    if (!holdsMaterials && UsesNamedMaterials(mesh))
        dropped += (dropped.empty() ? "" : " and ") + std::string("the materials");
    if (!dropped.empty()) {
        Warn(quiet, "the output drops " + dropped + ": " + std::string(MeshFormatTitle(format)) + " has none");
    }
}

}  // namespace

bool OtherFormatsBuiltIn() { return true; }

MeshFormat ChosenFormat(const std::string& path, std::optional<MeshFormat> given) {
    if (given) return *given;
    return path == "-" ? MeshFormat::Obj : MeshFormatOfPath(path);
}

std::optional<vornhost::MeshData> ReadOtherFormat(const std::string& input, MeshFormat format) {
    const std::string bytes = ReadInputBytes(input);
    // Asked before parsing, so that input cut short by an interruption is not reported as a
    // malformed file.
    if (InterruptRequested()) return std::nullopt;
    return ReadForeignMesh(format, bytes, input, InputDisplayName(input));
}

int WriteOtherFormat(int fd, MeshFormat format, const vornhost::MeshData& mesh, bool quiet) {
    WarnOfWhatTheFormatDrops(quiet, format, mesh);
    FdOutputBuffer buffer(fd);
    {
        // The inner scope destroys the block buffer before error() is read. Without it, a mesh
        // smaller than one block would not have reached the descriptor's buffer yet, and its
        // failed write would be returned as 0.
        BlockBuffer blocks(buffer);
        std::ostream out(&blocks);
        WriteForeignMesh(out, format, mesh);
    }
    return buffer.error();
}

std::string FormatsHelp() {
    return R"(Formats: this build reads and writes OBJ, PLY (text and binary), STL (text
and binary), OFF and glTF 2 (.gltf text, .glb binary), chosen by the file's
extension (.obj, .ply, .stl, .off, .gltf, .glb; any other name is OBJ) or by
--format (input) and --output-format (output): obj, ply, ply-binary, stl,
stl-binary, off, gltf, glb. Standard input and output are OBJ unless a
format is given. PLY and STL are read in either form; .ply and .stl are
written as text. Polygons are kept where the format holds them (OBJ, PLY,
OFF); STL and glTF hold triangles, so the result's quads are written as two
triangles each. Positions keep their float bits both ways. Bit-identical
positions are read as one vertex (STL repeats them per triangle, glTF per
texture coordinate). Texture coordinates come from and go to OBJ, PLY (s, t)
and glTF (TEXCOORD_0); material names from and to OBJ and glTF, whose
faces are written grouped by material. A .gltf is written with its buffer
inside it.

)";
}
