// A truncated or corrupt image must give a pe::Error that says what was being
// read, never a crash, a hang or silently different content.
#include "tests/pe/reader/DibHeader.h"
#include "tests/pe/reader/PeError.h"
#include "tests/pe/reader/PeExports.h"
#include "tests/pe/reader/PeImports.h"
#include "tests/pe/reader/PeResources.h"
#include "tests/pe/reader/StringTable.h"
#include "tests/pe/synthetic/SyntheticDll.h"

#include <gtest/gtest.h>

#include <functional>

namespace pe {
namespace {

using test::SyntheticDll;

// The result carries the file offsets of the directories beside the bytes, which lets the
// corruption cases below find the field they overwrite.
SyntheticDll::Image extensionLikeDll() {
    SyntheticDll dll;
    dll.exports = {
        {"tsxGetData", 1, ""}, {"tsxOnLeftClick", 2, ""}, {"tsxDeactivate", 3, ""}, {"tsxOnRightClick", 4, ""}};
    dll.imports = {"KERNEL32.dll", "msvcrt.dll"};
    dll.strings = {{1, u"trueSpace eXtension"}, {2, u"Vornasheen"}};
    dll.bitmaps = {{1, test::dib(34, 34, 8)}, {2, test::dib(34, 34, 24)}};
    return dll.build();
}

// Everything the DLL check reads, as one comparable text.
std::string decodeAll(std::vector<std::uint8_t> bytes) {
    // The reads run in a fixed order: headers, exports, imports, then strings and bitmaps. The
    // first one that meets bad data throws, so a corruption case sees the message of the earliest
    // read that its change affects.
    const PeImage image(std::move(bytes));
    std::string text = std::to_string(image.machine()) + (image.isDll() ? " dll" : " exe");
    for (const Export& e : readExports(image))
        text += " " + e.name + "@" + std::to_string(e.ordinal) + (e.forwarded ? ">" : "");
    for (const std::string& dll : readImportedDlls(image)) text += " " + dll;
    // Ids 1 and 2 each name both a string and a bitmap, so one loop covers the two kinds.
    for (std::uint16_t id : {1, 2}) {
        const auto s = findString(image, id);
        // Only the length goes into the text, 19 for "trueSpace eXtension", and an absent string
        // counts as 0. A string that got lost therefore still changes the result.
        text += " s" + std::to_string(id) + "=" + std::to_string(s ? s->size() : 0);
        for (const Resource& r : findResources(image, kResourceBitmap, id)) {
            const DibHeader dib = readDibHeader(r.data);
            text += " b" + std::to_string(dib.width) + "x" + std::to_string(dib.height) + "x" +
                    std::to_string(dib.bitsPerPixel);
        }
    }
    return text;
}

TEST(PeReaderRobustnessTest, EveryTruncationFailsWithAnErrorOrDecodesTheSame) {
    const SyntheticDll::Image dll = extensionLikeDll();
    // Decoding the whole image first proves that the fixture is valid, so that a later error can
    // only come from the cut. The expected text starts with the machine number in decimal, 332
    // being 0x14c for i386.
    const std::string complete = decodeAll(dll.bytes);
    ASSERT_EQ(complete,
              "332 dll tsxGetData@1 tsxOnLeftClick@2 tsxDeactivate@3 tsxOnRightClick@4 KERNEL32.dll "
              "msvcrt.dll s1=19 b34x34x8 s2=10 b34x34x24");

    // The string block is the last resource data; only the file alignment
    // padding after it may go unnoticed.
    const std::size_t needed = dll.resourceDirectory + PeImage(dll.bytes).directory(Directory::Resource).size;
    // Guarantees that at least one cut falls into the padding, so that both branches of the loop
    // are exercised.
    ASSERT_LT(needed, dll.bytes.size());
    // Tries each length from the empty file up to one byte short of the full image, which was
    // already decoded above.
    for (std::size_t length = 0; length < dll.bytes.size(); ++length) {
        const std::vector<std::uint8_t> cut(dll.bytes.begin(), dll.bytes.begin() + length);
        if (length < needed)
            EXPECT_THROW(decodeAll(cut), Error) << "cut to " << length << " bytes";
        else
            EXPECT_EQ(decodeAll(cut), complete) << "cut to " << length << " bytes";
    }
}

// Overwrites width bytes in place, lowest byte first: the value 0x4544 with width 4 writes 44 45
// 00 00, which is "DE" where the signature "PE" stood. The position is not checked, so the caller
// must keep all the bytes inside the vector.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
}

// The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
// 24 as an int would run into the sign bit. The other three stay clear of it.
std::uint32_t get32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// File offset of the data entry of the first resource, down the first entry
// of each directory level.
std::size_t firstResourceDataEntry(const SyntheticDll::Image& dll) {
    std::size_t offset = 0;
    // A resource directory has a 16-byte header, and the second field of its first entry lies 4
    // bytes further, hence 20. The top bit of that field marks a subdirectory and is masked off to
    // leave the offset. Offsets count from the start of the resource directory, not from the
    // current level, so that base is added anew each time. The three steps go through type, id and
    // language and end at the data entry.
    for (int level = 0; level < 3; ++level) offset = get32(dll.bytes, dll.resourceDirectory + offset + 20) & 0x7fffffff;
    return dll.resourceDirectory + offset;
}

// A case receives the whole image rather than its bytes, so that it can work from the recorded
// directory offsets.
struct Corruption {
    const char* what;
    std::function<void(SyntheticDll::Image&)> apply;
    const char* message;  // part of the error's text
};

class PeCorruptionTest : public testing::TestWithParam<Corruption> {};

TEST_P(PeCorruptionTest, FailsWithAnErrorNamingWhatWasRead) {
    // Each case builds its own image, so no change carries over into another one.
    SyntheticDll::Image dll = extensionLikeDll();
    GetParam().apply(dll);
    try {
        decodeAll(dll.bytes);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test through gtest.
        ADD_FAILURE() << "the corrupt image was accepted";
    } catch (const Error& e) {
        // A part of the text is enough, so the offsets and sizes in a message may change without
        // breaking a case, while an error raised by some other read is still noticed.
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

using test::kCoffHeaderOffset;
using test::kOptionalHeaderOffset;
using Image = SyntheticDll::Image;

// The sizes 64 and 104 are chosen around the 96 bytes of fixed fields in a PE32 optional header.
// 64 cuts into those fields, while 104 leaves room for one 8-byte directory entry, so directory 0
// can be read and directory 1 cannot. Cutting the export address count to 1 keeps the table
// readable but leaves names that refer to slots past its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeCorruptionTest,
    testing::Values(
        Corruption{"NoMZ", [](Image& d) { put(d.bytes, 0, 0, 2); }, "\"MZ\""},
        Corruption{"PeHeaderBeyondTheFile", [](Image& d) { put(d.bytes, 0x3c, 0xfffffff0, 4); }, "PE signature"},
        Corruption{"NoPeSignature", [](Image& d) { put(d.bytes, test::kPeHeaderOffset, 0x4544, 4); }, "\"PE\""},
        Corruption{"SectionCountTooLarge", [](Image& d) { put(d.bytes, kCoffHeaderOffset + 2, 0xffff, 2); },
                   "section table"},
        Corruption{"OptionalHeaderTooLarge", [](Image& d) { put(d.bytes, kCoffHeaderOffset + 16, 0xffff, 2); },
                   "optional header"},
        Corruption{"OptionalHeaderTooSmallForItsFields", [](Image& d) { put(d.bytes, kCoffHeaderOffset + 16, 64, 2); },
                   "too small"},
        Corruption{"OptionalHeaderTooSmallForItsDirectories",
                   [](Image& d) { put(d.bytes, kCoffHeaderOffset + 16, 104, 2); }, "data directory 1"},
        Corruption{"UnknownOptionalHeader", [](Image& d) { put(d.bytes, kOptionalHeaderOffset, 0x107, 2); }, "magic"},
        Corruption{"ExportDirectoryOutsideEverySection",
                   [](Image& d) { put(d.bytes, kOptionalHeaderOffset + 96, 0x00f00000, 4); }, "export directory"},
        Corruption{"ExportAddressCountTooLarge", [](Image& d) { put(d.bytes, d.exportDirectory + 20, 0x40000000, 4); },
                   "export address table"},
        Corruption{"ExportNameTableOutsideEverySection",
                   [](Image& d) { put(d.bytes, d.exportDirectory + 32, 0xfff00000, 4); }, "export name table"},
        Corruption{"ExportNameForAMissingSlot", [](Image& d) { put(d.bytes, d.exportDirectory + 20, 1, 4); },
                   "refers to address slot"},
        Corruption{"ImportNameOutsideEverySection",
                   [](Image& d) { put(d.bytes, d.importDirectory + 12, 0x00f00000, 4); }, "imported DLL name"},
        Corruption{"ImportDescriptorWithoutName", [](Image& d) { put(d.bytes, d.importDirectory + 12, 0, 4); },
                   "names no DLL"},
        Corruption{"ResourceRootCountTooLarge", [](Image& d) { put(d.bytes, d.resourceDirectory + 14, 0xffff, 2); },
                   "resource root directory"},
        Corruption{"ResourceTypeEntryIsData",
                   [](Image& d) {
                       // Clears only the subdirectory bit and keeps the offset, so the entry still
                       // points to the same place but now claims to be data.
                       put(d.bytes, d.resourceDirectory + 20, get32(d.bytes, d.resourceDirectory + 20) & 0x7fffffff, 4);
                   },
                   "is data, not a directory"},
        Corruption{"ResourceIdEntryLeadsBackToTheRoot",
                   [](Image& d) {
                       // Follows the first type entry to its directory of ids, whose first entry
                       // is the one to change.
                       const std::size_t types = get32(d.bytes, d.resourceDirectory + 20) & 0x7fffffff;
                       // The top bit with offset zero means a subdirectory at the very start,
                       // which is the root. The root then stands where the language directory is
                       // due, and its entries lead to directories where data is expected.
                       put(d.bytes, d.resourceDirectory + types + 20, 0x80000000, 4);
                   },
                   "is a directory, not data"},
        Corruption{"ResourceDataLargerThanTheFile",
                   [](Image& d) { put(d.bytes, firstResourceDataEntry(d) + 4, 0x7fffffff, 4); }, "resource data"},
        Corruption{"ResourceDataOutsideEverySection",
                   [](Image& d) { put(d.bytes, firstResourceDataEntry(d), 0x00f00000, 4); }, "resource data"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pe
