// The reader against DLLs assembled in memory, whose content is known.
#include "tests/pe/reader/DibHeader.h"
#include "tests/pe/reader/PeError.h"
#include "tests/pe/reader/PeExports.h"
#include "tests/pe/reader/PeImports.h"
#include "tests/pe/reader/PeResources.h"
#include "tests/pe/reader/StringTable.h"
#include "tests/pe/synthetic/SyntheticDll.h"

#include <gtest/gtest.h>

#include "tests/support/TestName.h"

namespace pe {
namespace {

using test::dib;
using test::SyntheticDll;

// Keeps only the bytes, since these tests read through the public functions and need no file
// offsets.
PeImage imageOf(const SyntheticDll& dll) { return PeImage(dll.build().bytes); }

TEST(PeImageTest, ReadsTheHeadersAndSectionsOfA32BitDll) {
    const PeImage image = imageOf({});
    EXPECT_EQ(image.machine(), kMachineI386);
    EXPECT_TRUE(image.isPe32());
    EXPECT_TRUE(image.isDll());
    // Fatal, because the lines below index the first and the third section.
    ASSERT_EQ(image.sections().size(), 3u);
    EXPECT_EQ(image.sections()[0].name, ".text");
    EXPECT_NE(image.sections()[0].characteristics & kSectionExecutable, 0u);
    EXPECT_EQ(image.sections()[2].name, ".rsrc");
    EXPECT_EQ(image.sections()[2].characteristics & kSectionExecutable, 0u);
}

// A directory that is absent is a normal state and gives empty results, unlike a damaged one,
// which throws.
TEST(PeImageTest, AnImageWithoutDirectoriesHasNoExportsImportsOrResources) {
    const PeImage image = imageOf({});
    EXPECT_TRUE(readExports(image).empty());
    EXPECT_TRUE(readImportedDlls(image).empty());
    EXPECT_TRUE(findResources(image, kResourceBitmap, 1).empty());
    EXPECT_FALSE(findString(image, 1).has_value());
}

TEST(PeExportsTest, ListsUsedSlotsInOrdinalOrderWithNamesAndForwarders) {
    SyntheticDll dll;
    // Declared out of ordinal order, with a nameless export and a gap, so that the order and the
    // empty slots in the result must come from the address table. The ordinals span 3 to 8, which
    // makes six slots with four in use.
    dll.exports = {{"beta", 5, ""}, {"alpha", 3, ""}, {"", 4, ""}, {"gamma", 8, "OTHER.gamma"}};
    const PeImage image = imageOf(dll);
    const std::vector<Export> exports = readExports(image);

    struct Expected {
        std::uint32_t ordinal;
        const char* name;
        bool forwarded;
    };
    const Expected expected[] = {{3, "alpha", false}, {4, "", false}, {5, "beta", false}, {8, "gamma", true}};
    ASSERT_EQ(exports.size(), std::size(expected));  // ordinals 6 and 7 are unused slots
    for (std::size_t i = 0; i < exports.size(); ++i) {
        SCOPED_TRACE(expected[i].ordinal);
        EXPECT_EQ(exports[i].ordinal, expected[i].ordinal);
        EXPECT_EQ(exports[i].name, expected[i].name);
        EXPECT_EQ(exports[i].forwarded, expected[i].forwarded);
        const Section* section = image.sectionOf(exports[i].rva);
        ASSERT_NE(section, nullptr);
        // The section tells the two kinds of address apart: an ordinary export leads to code, a
        // forwarder to the text that names its target.
        EXPECT_EQ(section->name, expected[i].forwarded ? ".rdata" : ".text");
    }
    // Index 3 is gamma, the last by ordinal, whose address holds the forwarder text instead of
    // code.
    EXPECT_EQ(image.cStringAt(exports[3].rva, "forwarder"), "OTHER.gamma");
}

TEST(PeImportsTest, NamesTheImportedDllsInDirectoryOrder) {
    SyntheticDll dll;
    dll.imports = {"KERNEL32.dll", "msvcrt.dll", "libstdc++-6.dll"};
    // Comparing with the input list checks the order and the exact spelling, so the reader must
    // neither sort the names nor change their case.
    EXPECT_EQ(readImportedDlls(imageOf(dll)), dll.imports);
}

TEST(StringTableTest, FindsStringsAcrossBlocksAndReportsAbsentOnes) {
    SyntheticDll dll;
    // Strings are stored in blocks of sixteen, and id / 16 + 1 gives the block. Ids 1 and 2 share
    // block 1, while 17 and 31 are entries 1 and 15 of block 2, the latter being its last. By the
    // same rule id 40 would need block 3.
    dll.strings = {{1, u"trueSpace eXtension"}, {2, u"Vornasheen \u00e9"}, {17, u"second block"}, {31, u"end"}};
    const PeImage image = imageOf(dll);
    for (const auto& [id, text] : dll.strings) {
        SCOPED_TRACE(id);
        EXPECT_EQ(findString(image, id), text);
    }
    EXPECT_FALSE(findString(image, 0).has_value());   // empty entry of block 1
    EXPECT_FALSE(findString(image, 3).has_value());   // empty entry of block 1
    EXPECT_FALSE(findString(image, 40).has_value());  // no block 3
}

TEST(StringTableTest, RejectsABlockShorterThanItsLengths) {
    // Each entry is a 16-bit length followed by that many 16-bit characters. Entry 0 has length 2
    // and holds "ab". Entry 1 starts at byte 6 and claims 5 characters, or 10 bytes, where only
    // the 2 bytes of 'c' remain.
    const std::vector<std::uint8_t> block = {2, 0, 'a', 0, 'b', 0, 5, 0, 'c', 0};
    EXPECT_EQ(stringInBlock(block, 0), u"ab");
    EXPECT_THROW(stringInBlock(block, 1), Error);   // claims five characters
    EXPECT_THROW(stringInBlock(block, 2), Error);   // no length left
    EXPECT_THROW(stringInBlock(block, 16), Error);  // a block has sixteen entries
}

TEST(PeResourcesTest, FindsBitmapsByIdAndDecodesTheirHeaders) {
    SyntheticDll dll;
    // The second bitmap has a negative height, to check that the sign survives reading and is not
    // folded into a plain size.
    dll.bitmaps = {{1, dib(34, 34, 8)}, {2, dib(34, -34, 24)}};
    const PeImage image = imageOf(dll);

    const auto first = findResources(image, kResourceBitmap, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].language, 0);
    const DibHeader palettised = readDibHeader(first[0].data);
    EXPECT_EQ(palettised.width, 34);
    EXPECT_EQ(palettised.height, 34);
    EXPECT_EQ(palettised.bitsPerPixel, 8);
    // The full palette for 8 bits is 2 to the power of 8, or 256 entries.
    EXPECT_EQ(palettised.paletteEntries, 256u);

    const auto second = findResources(image, kResourceBitmap, 2);
    ASSERT_EQ(second.size(), 1u);
    const DibHeader trueColour = readDibHeader(second[0].data);
    EXPECT_EQ(trueColour.height, -34);
    EXPECT_EQ(trueColour.bitsPerPixel, 24);
    EXPECT_EQ(trueColour.paletteEntries, 0u);

    EXPECT_TRUE(findResources(image, kResourceBitmap, 3).empty());
    // Bitmap 1 exists, so an empty result here shows that the type is matched as well as the id.
    EXPECT_TRUE(findResources(image, kResourceString, 1).empty());
}

// The descriptions contain spaces and commas, which gtest does not allow in a test name, so the
// suite passes them through testsupport::TestName.
struct DibCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool valid;
};

// Patches one little-endian header field in a copy. The offsets used below are 0 for the header
// size, 4 for the width, 8 for the height and 32 for the number of palette entries used.
std::vector<std::uint8_t> withU32(std::vector<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
    return bytes;
}

// Must not be asked to remove more bytes than there are, since the unsigned subtraction would wrap
// to a huge size.
std::vector<std::uint8_t> shortened(std::vector<std::uint8_t> bytes, std::size_t by) {
    bytes.resize(bytes.size() - by);
    return bytes;
}

// A length above the current size would append zeros instead of cutting.
std::vector<std::uint8_t> prefix(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

class DibHeaderTest : public testing::TestWithParam<DibCase> {};

// An 8-bit image of 34 by 34 takes 40 bytes of header, 256 * 4 of palette and 34 * 36 of pixels.
// Declaring 16 palette entries makes 240 * 4 bytes superfluous, so that shorter case is valid.
// Removing all the pixels and one byte more cuts into the palette. At 24 bits a row has 102 bytes
// of pixels and 2 of padding, and the last row must include its padding too.
TEST_P(DibHeaderTest, AcceptsOnlyAHeaderWhosePaletteAndPixelsFit) {
    const DibCase& c = GetParam();
    if (c.valid)
        EXPECT_NO_THROW(readDibHeader(c.bytes));
    else
        EXPECT_THROW(readDibHeader(c.bytes), Error);
}

// Row strides: 34 pixels of 8 bits pad to 36 bytes, of 24 bits to 104.
INSTANTIATE_TEST_SUITE_P(
    Cases, DibHeaderTest,
    testing::Values(DibCase{"8 bits, full palette", dib(34, 34, 8), true}, DibCase{"24 bits", dib(34, 34, 24), true},
                    DibCase{"8 bits, 16 palette entries used", shortened(withU32(dib(34, 34, 8), 32, 16), 240 * 4),
                            true},
                    DibCase{"last row short by its padding", shortened(dib(34, 34, 24), 2), false},
                    DibCase{"palette short", shortened(dib(34, 34, 8), 34 * 36 + 1), false},
                    DibCase{"more palette entries than 8 bits allow", withU32(dib(34, 34, 8), 32, 257), false},
                    DibCase{"core header", withU32(dib(34, 34, 24), 0, 12), false},
                    DibCase{"no width", withU32(dib(34, 34, 24), 4, 0), false},
                    DibCase{"no height", withU32(dib(34, 34, 24), 8, 0), false},
                    DibCase{"header cut", prefix(dib(34, 34, 24), 20), false}),
    [](const auto& info) { return testsupport::TestName(info.param.what); });

}  // namespace
}  // namespace pe
