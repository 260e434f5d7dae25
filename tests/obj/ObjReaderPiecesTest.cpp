// The reader in pieces on several threads gives what one reading of the whole
// gives, wherever the text is cut: the document with its notes, or the first
// error in file order with its line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "obj/ObjReader.h"
#include "parallel/WorkerPool.h"
#include "tests/obj/ObjTestSupport.h"

namespace {

struct PiecesCase {
    const char* name;
    std::string text;
};

// What a reading gave: the document or the error.
struct Reading {
    std::optional<ObjDocument> document;
    std::string error;  // what(), with its line
};

template <class Read>
Reading ReadingOf(Read read) {
    Reading reading;
    try {
        reading.document = read();
    } catch (const ObjError& e) {
        reading.error = e.what();
    }
    return reading;
}

void ExpectSameReading(const Reading& actual, const Reading& expected) {
    EXPECT_EQ(actual.error, expected.error);
    ASSERT_EQ(actual.document.has_value(), expected.document.has_value());
    if (expected.document) objtest::ExpectSameDocument(*actual.document, *expected.document);
}

class ReadInPiecesTest : public testing::TestWithParam<PiecesCase> {};

// Pieces of one byte put every statement into a piece of its own; the other
// sizes cut inside statements and continued lines, which the cut must avoid.
TEST_P(ReadInPiecesTest, GivesTheReadingOfTheWhole) {
    const std::string& text = GetParam().text;
    const Reading whole = ReadingOf([&] { return ParseObj(text, "cut.obj"); });
    for (const int threads : {1, 2, 8}) {
        WorkerPool workers(threads);
        for (const std::size_t pieceBytes : {1, 2, 5, 13, 64}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, pieces of " + std::to_string(pieceBytes) + " bytes");
            ExpectSameReading(ReadingOf([&] { return ParseObjInPieces(text, "cut.obj", workers, pieceBytes); }), whole);
        }
    }
}

const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, ReadInPiecesTest, testing::ValuesIn(std::vector<PiecesCase>{
    {"ContinuedLines", "v 1 \\\n 2 \\\n\t3\nv 4 5 6 \\ # the comment ends the line, not the statement\n\nv 7 8 9\n"
                       "f 1 2 \\\n -1\n\\\nf 3 2 1\n"},
    {"ContinuationAtTheEnd", kSquare + "f 1 2 3 \\"},
    {"NoLastLineEnd", kSquare + "f 1 2 3 4"},
    {"MarkAndCarriageReturns", "\xef\xbb\xbfv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\n# three\r\nf 1 2 3\r\n"},
    // Relative indices and range checks count what the earlier pieces hold.
    {"RelativeIndicesIntoEarlierPieces", kSquare + "vt 0 0\nvt 1 0\nvn 0 0 1\nf -4/-2/-1 -3/-1/1 -2/-1/-1\n"
                                         "v 2 2 2\nvt 2 2\nf -5/-3 -1/-1 1/1\nf 5/3 -5/1 4/2\n"},
    {"IndexOneBeyondInALaterPiece", kSquare + "g a\nf 1 2 3\nf 2 3 4\nf 3 4 5\n"},
    {"RelativeIndexOneBeyond", kSquare + "f -1 -2 -3\nf -4 -5 -1\n"},
    {"NormalIndexBeyond", kSquare + "vn 0 0 1\nf 1//1 2//1 3//2\n"},
    // The first error in file order wins over a later one in another piece.
    {"EarlierErrorWins", kSquare + "v 1 2\nf 1 2 3\nbogus 1\nf 1 2 9\n"},
    {"LaterErrorOnly", kSquare + "f 1 2 3\nf 1 2 3\nf 1 2 3\nf 1 2 3\nusemtl a\x01z\n"},
    {"ErrorInAContinuedStatement", kSquare + "f 1 2 3\nv 1 \\\n 2 \\\n 3 4 5\n"},
    {"MixedCornersAfterUVs", kSquare + "vt 0 0\nf 1/1 2/1 3/1\nf 1 2/1 3\n"},
    // Notes are counted over every piece, kinds kept in order of first appearance.
    {"NotesAcrossPieces", kSquare + "l 1 2\np 1\nvn 0 0 1\nl 2 3\ns off\ncurv 0 1 1 2\nvn 0 1 0\np 4\ns 2\n"
                          "f 1//1 2//2 3//-1\nsurf 0 1 0 1 1 2 3\n"},
    // Materials and names are numbered as in one reading, whichever piece
    // first uses them; the leading default is added when a name follows.
    {"MaterialsAndNamesAcrossPieces", "mtllib a.mtl\n" + kSquare + "f 1 2 3\no box\nusemtl red\nf 2 3 4\n"
                                      "usemtl\nf 1 2 4\ng top lid\nusemtl blue\nusemtl red\nf 1 3 4\nmtllib b.mtl\n"
                                      "g\nusemtl blue\nf 4 3 2\no last\n"},
    {"NamedDefaultFirst", kSquare + "usemtl Default\nf 1 2 3\nusemtl red\nf 1 2 3\nusemtl\nf 1 2 3\n"},
    {"UnusedTextureCoordinatesDropped", kSquare + "vt 0 0\nvt 1 1\nf 1 2 3\nvt 2 2\nf 2 3 4\n"},
    {"OnlyBlankAndComments", "\n\n# nothing\n   \n\t# more\n"},
    {"ForeignFormat", "ply\nformat ascii 1.0\n"},
}), [](const testing::TestParamInfo<PiecesCase>& info) { return std::string(info.param.name); });
// clang-format on

// The material limit is settled when the pieces are joined: its error must
// still come before a later error of the same piece and after an earlier one.
TEST(ReadInPiecesLimitsTest, MaterialBeyondThe65536thIsTheFirstErrorWhereItStands) {
    std::string text = "v 0 0 0\n";
    for (int i = 0; i < 65536; ++i) text += "usemtl m" + std::to_string(i) + "\nf 1\n";
    const std::string overflow = text + "usemtl one-too-many\nf 1\nbogus\n";
    const std::string earlier = "v 0\n" + overflow;
    WorkerPool workers(8);
    for (const std::string* file : {&overflow, &earlier}) {
        const Reading whole = ReadingOf([&] { return ParseObj(*file, "many.obj"); });
        ASSERT_FALSE(whole.error.empty());
        for (const std::size_t pieceBytes : {100, 5000, 1 << 20}) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceBytes) + " bytes");
            ExpectSameReading(ReadingOf([&] { return ParseObjInPieces(*file, "many.obj", workers, pieceBytes); }),
                              whole);
        }
    }
}

// A file large enough for the pieces that the reader cuts by itself.
TEST(ReadInPiecesTest, LargeFileOnAllThreadsGivesTheSameDocument) {
    std::string text = "o grid\n";
    constexpr int kSide = 250;
    for (int y = 0; y <= kSide; ++y) {
        for (int x = 0; x <= kSide; ++x) {
            text += "v " + std::to_string(x * 0.1f) + " " + std::to_string(y * -0.37f) + " 1e-3\n";
            text += "vt " + std::to_string(x / float(kSide)) + " " + std::to_string(y / float(kSide)) + "\n";
        }
    }
    for (int y = 0; y < kSide; ++y) {
        text += "usemtl row" + std::to_string(y % 7) + "\n";
        for (int x = 0; x < kSide; ++x) {
            const int a = y * (kSide + 1) + x + 1;
            const int b = a + kSide + 1;
            text += "f " + std::to_string(a) + "/" + std::to_string(a) + " " + std::to_string(a + 1) + "/-1 " +
                    std::to_string(b + 1) + "/" + std::to_string(b + 1) + " -" +
                    std::to_string((kSide + 1) * (kSide + 1) - b + 1) + "/" + std::to_string(b) + "\n";
        }
    }
    ASSERT_GT(text.size(), std::size_t{4} << 20) << "a few pieces of the smallest size that the reader cuts";
    const ObjDocument whole = ParseObj(text, "grid.obj");
    WorkerPool workers(8);
    objtest::ExpectSameDocument(ParseObj(text, "grid.obj", &workers), whole);
}

}  // namespace
