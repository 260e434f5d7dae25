// Meshes to OBJ text: arrays in their order, material changes, shortest
// numbers, and a read-back that gives the same mesh bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "obj/ObjReader.h"
#include "obj/ObjWriter.h"
#include "parallel/WorkerPool.h"
#include "tests/obj/ObjTestSupport.h"

namespace {

std::string Write(const ObjDocument& document, const ObjWriteOptions& options = {}) {
    std::ostringstream out;
    WriteObj(out, document, options);
    EXPECT_TRUE(out.good());
    return out.str();
}

ObjDocument TexturedDocument() {
    ObjDocument document;
    document.materialLibraries = {"a.mtl b.mtl", "c.mtl"};
    document.positions = {{0, -0.0f, 1.5f}, {0.1f, 1e-45f, -3.4028235e38f}, {1, 2, 3}};
    document.uvs = {{0.5f, -0.0f}, {1, 0.25f}};
    document.materials = {kObjDefaultMaterial, "red", "blue"};
    document.leadingDefaultMaterial = true;
    document.faces = {
        {{{0, 0}, {1, 1}, {2, 0}}, 0},
        {{{2, 1}, {1, 0}, {0, 1}}, 1},
        {{{0, 0}, {2, 1}, {1, 1}}, 1},
        {{}, 2},  // no OBJ form: left out, and no material change for it
        {{{1, 0}}, 0},
        {{{1, 1}, {2, 1}}, 2},
    };
    return document;
}

TEST(WriteObjTest, WritesTheArraysInOrderWithMaterialChanges) {
    EXPECT_EQ(Write(TexturedDocument()),
              "mtllib a.mtl b.mtl\n"
              "mtllib c.mtl\n"
              "v 0 -0 1.5\n"
              "v 0.1 1e-45 -3.4028235e+38\n"
              "v 1 2 3\n"
              "vt 0.5 -0\n"
              "vt 1 0.25\n"
              "f 1/1 2/2 3/1\n"
              "usemtl red\n"
              "f 3/2 2/1 1/2\n"
              "f 1/1 3/2 2/2\n"
              "usemtl Default\n"
              "f 2/1\n"
              "usemtl blue\n"
              "f 2/2 3/2\n");
}

// Shared, a pair is told by its bits: -0 is not 0, and an entry no face uses
// is not written. Unshared, the array is written as it is.
TEST(WriteObjTest, SharedTextureCoordinatesAreWrittenOnceInOrderOfFirstUse) {
    ObjDocument document;
    document.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    document.uvs = {{9, 9}, {0.5f, 0}, {0, 0}, {0.5f, 0}, {-0.0f, 0}, {0, 0}};
    document.faces = {{{{0, 1}, {1, 2}, {2, 3}}, 0}, {{{2, 5}, {1, 4}, {0, 3}}, 0}};
    EXPECT_EQ(Write(document),
              "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
              "vt 0.5 0\nvt 0 0\nvt -0 0\n"
              "f 1/1 2/2 3/1\nf 3/2 2/3 1/1\n");
    EXPECT_EQ(Write(document, {.shareUVs = false}),
              "v 0 0 0\nv 1 0 0\nv 0 1 0\n"
              "vt 9 9\nvt 0.5 0\nvt 0 0\nvt 0.5 0\nvt -0 0\nvt 0 0\n"
              "f 1/2 2/3 3/4\nf 3/6 2/5 1/4\n");

    const ObjDocument back = ParseObj(Write(document), "shared.obj");
    for (std::size_t f = 0; f < document.faces.size(); ++f) {
        for (std::size_t c = 0; c < 3; ++c) {
            const ObjTextureCoordinate& was = document.uvs[document.faces[f].corners[c].uv];
            const ObjTextureCoordinate& is = back.uvs[back.faces[f].corners[c].uv];
            EXPECT_EQ(std::bit_cast<std::uint32_t>(is.u), std::bit_cast<std::uint32_t>(was.u));
            EXPECT_EQ(std::bit_cast<std::uint32_t>(is.v), std::bit_cast<std::uint32_t>(was.v));
        }
    }
}

// o and g stand before the face they preceded, one after another; a named
// Default is written, where the leading faces' default is not.
TEST(WriteObjTest, NamesStandBeforeTheirFacesAndANamedDefaultIsKept) {
    ObjDocument document;
    document.positions = {{0, 0, 0}};
    document.materials = {kObjDefaultMaterial, "red"};
    document.faces = {{{{0, 0}}, 0}, {{{0, 0}}, 1}, {{{0, 0}}, 1}};
    document.names = {{"o", "box", 0}, {"g", "lid", 2}, {"g", "", 2}, {"o", "tail", 3}};
    EXPECT_EQ(Write(document), "v 0 0 0\no box\nusemtl Default\nf 1\nusemtl red\nf 1\ng lid\ng\nf 1\no tail\n");
    document.leadingDefaultMaterial = true;
    EXPECT_EQ(Write(document), "v 0 0 0\no box\nf 1\nusemtl red\nf 1\ng lid\ng\nf 1\no tail\n");
}

TEST(WriteObjTest, WithoutUVArrayWritesPlainCornersAndNamesTheFirstMaterial) {
    ObjDocument document;
    document.positions = {{1, 2, 3}};
    document.materials = {"only"};
    document.faces = {{{{0, 7}, {0, 7}}, 0}, {{{0, 7}}, 0}};
    EXPECT_EQ(Write(document), "v 1 2 3\nusemtl only\nf 1 1\nf 1\n");
}

TEST(WriteObjTest, MaterialOutsideTheTableIsTheDefault) {
    ObjDocument document;
    document.positions = {{1, 2, 3}};
    document.faces = {{{{0, 0}}, 4}};
    EXPECT_EQ(Write(document), "v 1 2 3\nf 1\n");
}

TEST(WriteObjTest, RefusesNonFiniteCoordinatesBeforeWritingAnything) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<ObjPosition> positions;
        std::vector<ObjTextureCoordinate> uvs;
        const char* message;
    };
    const Case cases[] = {
        {{{kInf, 0, 0}}, {}, "vertex 1 has a non-finite coordinate (x = inf)"},
        {{{0, 0, 0}, {0, 0, kNaN}}, {}, "vertex 2 has a non-finite coordinate (z = nan)"},
        {{{0, 0, 0}}, {{0, 0}, {1, -kInf}}, "texture coordinate 2 has a non-finite coordinate (v = -inf)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ObjDocument document;
        document.materialLibraries = {"a.mtl"};
        document.positions = c.positions;
        document.uvs = c.uvs;
        document.faces = {{{{0, 0}}, 0}};
        std::ostringstream out;
        try {
            WriteObj(out, document);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(out.str(), "");
    }
}

TEST(WriteObjTest, ReadsBackToTheSameMesh) {
    ObjDocument document = TexturedDocument();
    std::erase_if(document.faces, [](const ObjFace& face) { return face.corners.empty(); });
    // Every class of float, in both signs.
    for (const std::uint32_t bits :
         {0x00000001u, 0x007FFFFFu, 0x00800000u, 0x3F800001u, 0x4B800001u, 0x7F7FFFFFu, 0x3EAAAAABu, 0x42F6E979u}) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            document.positions.push_back({value, -value, value});
            document.uvs.push_back({value, -value});
        }
    }

    const ObjDocument back = ParseObj(Write(document, {.shareUVs = false}), "back.obj");
    objtest::ExpectPositions(back.positions, document.positions);
    objtest::ExpectUVs(back.uvs, document.uvs);
    EXPECT_EQ(objtest::FacesOf(back), objtest::FacesOf(document));
    EXPECT_EQ(back.materials, document.materials);
    EXPECT_EQ(back.materialLibraries, document.materialLibraries);
}

// Enough texture coordinates, one per corner with many equal pairs, for the
// sharing to sort them into several groups: read back, every corner has its
// pair's bits, no pair is written twice, and numbers appear in order of use.
TEST(WriteObjTest, ManySharedTextureCoordinatesKeepEveryCornersBitsInOrderOfFirstUse) {
    ObjDocument document;
    document.positions = {{0, 0, 0}};
    constexpr int kFaces = 60000;
    for (int f = 0; f < kFaces; ++f) {
        ObjFace face;
        for (int c = 0; c < 4; ++c) {
            const int pair = (f * 7919 + c * 104729) % 150001;  // each pair used about 1.6 times
            // Both zeros among them, told apart by their bits.
            document.uvs.push_back({static_cast<float>(pair % 389) / 389, (pair % 2 ? -1.0f : 1.0f) * (pair / 389)});
            face.corners.push_back({0, static_cast<std::int32_t>(document.uvs.size() - 1)});
        }
        document.faces.push_back(std::move(face));
    }
    WorkerPool workers(8);
    std::ostringstream out;
    WriteObj(out, document, {}, &workers);
    EXPECT_EQ(out.str(), Write(document));

    const ObjDocument back = ParseObj(out.str(), "many.obj");
    std::vector<std::uint64_t> written;
    for (const ObjTextureCoordinate& t : back.uvs) {
        written.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v));
    }
    std::vector<std::uint64_t> sorted = written;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a pair written twice";
    std::int32_t nextNew = 0;
    for (std::size_t f = 0; f < document.faces.size(); ++f) {
        for (std::size_t c = 0; c < 4; ++c) {
            const std::int32_t number = back.faces[f].corners[c].uv;
            ASSERT_LE(number, nextNew) << "face " << f << " corner " << c;
            if (number == nextNew) ++nextNew;
            const ObjTextureCoordinate& was = document.uvs[static_cast<std::size_t>(document.faces[f].corners[c].uv)];
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back.uvs[static_cast<std::size_t>(number)].u),
                      std::bit_cast<std::uint32_t>(was.u));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(back.uvs[static_cast<std::size_t>(number)].v),
                      std::bit_cast<std::uint32_t>(was.v));
        }
    }
    EXPECT_EQ(static_cast<std::size_t>(nextNew), back.uvs.size());
    EXPECT_GT(back.uvs.size(), std::size_t{1} << 16);
}

// Meshes large enough for the sharing, the numbering and the pieces to be
// cut into many parts give the bytes of a run without a pool on 1, 3 and 8
// threads, shared and unshared.
ObjDocument GeneratedDocument(bool uvs, bool uvPerCorner) {
    constexpr int kFaces = 70000;
    ObjDocument document;
    for (int v = 0; v < kFaces; ++v) {
        document.positions.push_back({static_cast<float>(v % 97) / 7, static_cast<float>(v % 89), -v * 0.25f});
    }
    if (uvs && !uvPerCorner) {
        // Entries shared by corners as a file gives them, some never used and
        // some equal to others by their bits.
        for (int t = 0; t < kFaces; ++t)
            document.uvs.push_back({static_cast<float>(t % 301) / 301, t % 2 ? 0.5f : -0.0f});
    }
    document.materials = {"red", kObjDefaultMaterial, "blue"};
    for (int f = 0; f < kFaces; ++f) {
        ObjFace face;
        face.material = static_cast<std::uint16_t>(f / 900 % 4);  // 3: outside the table, the default
        const int corners = f % 17 == 0 ? 0 : 3 + f % 5;
        for (int c = 0; c < corners; ++c) {
            const auto vertex = static_cast<std::int32_t>((f * 31 + c * 7919) % kFaces);
            std::int32_t uv = 0;
            if (uvPerCorner) {
                const int pair = (f * 7 + c * 13) % 20011;
                document.uvs.push_back({static_cast<float>(pair % 113) / 113, static_cast<float>(pair / 113)});
                uv = static_cast<std::int32_t>(document.uvs.size() - 1);
            } else if (uvs) {
                uv = static_cast<std::int32_t>((f / 3 + c * 5) % (kFaces - 100));
            }
            face.corners.push_back({vertex, uv});
        }
        document.faces.push_back(std::move(face));
    }
    for (std::size_t f = 0; f < document.faces.size(); f += 6007) {
        document.names.push_back({f % 2 ? "g" : "o", "part" + std::to_string(f), f});
    }
    return document;
}

TEST(WriteObjTest, TheSameBytesOnEveryNumberOfThreads) {
    const ObjDocument documents[] = {GeneratedDocument(true, false), GeneratedDocument(true, true),
                                     GeneratedDocument(false, false)};
    for (const ObjDocument& document : documents) {
        for (const bool shareUVs : {true, false}) {
            const std::string alone = Write(document, {shareUVs});
            for (const int threads : {1, 3, 8}) {
                SCOPED_TRACE(std::to_string(document.uvs.size()) + " uvs, " + std::to_string(threads) +
                             " threads, shared " + std::to_string(shareUVs));
                WorkerPool workers(threads);
                std::ostringstream out;
                WriteObj(out, document, {shareUVs}, &workers);
                EXPECT_TRUE(out.str() == alone);
            }
        }
    }
}

// Pieces as small as one element, on pools of 1, 2 and 8 threads, give the
// bytes of one pass: the material change, the names and the shared uv numbers
// a piece starts with come from the faces before it.
TEST(WriteObjInPiecesTest, GivesTheBytesOfOnePass) {
    ObjDocument names;
    names.positions = {{0, 0, 0}, {1, 0, 0}};
    names.materials = {"red", kObjDefaultMaterial, "blue"};
    names.leadingDefaultMaterial = true;
    names.faces = {{{{0, 0}}, 1}, {{}, 0}, {{}, 2},       {{{1, 0}}, 1},
                   {{{0, 0}}, 0}, {{}, 1}, {{{1, 0}}, 0}, {{{0, 0}, {1, 0}}, 2}};
    // Out of order, and beyond the last face: written where one pass reaches them.
    names.names = {{"o", "a", 0}, {"g", "b", 3}, {"g", "", 1}, {"g", "c", 3}, {"o", "d", 6}, {"o", "end", 9}};

    ObjDocument emptyFacesFirst = TexturedDocument();
    emptyFacesFirst.leadingDefaultMaterial = false;
    emptyFacesFirst.faces.insert(emptyFacesFirst.faces.begin(), 3, ObjFace{{}, 1});
    emptyFacesFirst.names = {{"g", "lead", 0}, {"g", "mid", 4}};

    const ObjDocument documents[] = {TexturedDocument(), names, emptyFacesFirst, ObjDocument{}};
    for (const ObjDocument& document : documents) {
        for (const bool shareUVs : {true, false}) {
            const std::string whole = Write(document, {shareUVs});
            for (const int threads : {1, 2, 8}) {
                WorkerPool workers(threads);
                for (const std::size_t items : {1, 2, 3, 5}) {
                    SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(items));
                    std::ostringstream out;
                    WriteObjInPieces(out, document, {shareUVs}, workers, items);
                    EXPECT_EQ(out.str(), whole);
                }
                std::ostringstream out;
                WriteObj(out, document, {shareUVs}, &workers);
                EXPECT_EQ(out.str(), whole);
            }
        }
    }
}

}  // namespace
