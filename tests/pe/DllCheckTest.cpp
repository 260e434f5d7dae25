// What the host relies on in the built extension DLL, read from its file.
#include "tests/pe/DllUnderTest.h"
#include "tests/pe/contract/ExtensionContract.h"
#include "tests/pe/reader/DibHeader.h"
#include "tests/pe/reader/PeError.h"
#include "tests/pe/reader/PeImports.h"
#include "tests/pe/reader/PeResources.h"
#include "tests/pe/reader/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pe {
namespace {

// Each call loads the file afresh, so a test that reads several things from one image keeps the
// result in a local.
PeImage dll() { return PeImage::load(dllUnderTest()); }

std::string lines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts) joined += "\n  " + t;
    return joined;
}

TEST(DllCheck, IsA32BitI386Dll) {
    const PeImage image = dll();
    EXPECT_EQ(image.machine(), kMachineI386);
    EXPECT_TRUE(image.isPe32());
    EXPECT_TRUE(image.isDll());
}

TEST(DllCheck, ExportsExactlyTheFourEntryPointsUndecorated) {
    const std::vector<std::string> problems = exportProblems(readExports(dll()));
    EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST(DllCheck, EntryPointsLeadIntoCode) {
    const PeImage image = dll();
    for (const Export& e : readExports(image)) {
        // The pointer is tested before its flags are read, so an address in no section fails the
        // expectation with the export's name instead of dereferencing null.
        const Section* section = image.sectionOf(e.rva);
        EXPECT_TRUE(section && (section->characteristics & kSectionExecutable))
            << e.name << " @" << e.ordinal << " at " << hex(e.rva) << " is not in an executable section";
    }
}

TEST(DllCheck, ImportsOnlyDllsThatShipWithWindows) {
    const std::vector<std::string> imports = readImportedDlls(dll());
    // An empty list would let the loop below pass without having checked a single name.
    EXPECT_FALSE(imports.empty());
    for (const std::string& name : imports)
        EXPECT_TRUE(isSystemDll(name)) << name << " would have to be shipped beside the extension";
}

TEST(DllCheck, StringTableNamesTheExtensionKindAndDescribesIt) {
    const PeImage image = dll();
    EXPECT_EQ(findString(image, 1), std::u16string(u"trueSpace eXtension"));
    const auto description = findString(image, 2);
    // This has to be fatal, because the next two expectations dereference the optional.
    ASSERT_TRUE(description.has_value()) << "string 2 is missing";
    EXPECT_TRUE(description->starts_with(u"Vornasheen")) << "string 2 does not begin with the extension's name";
    EXPECT_EQ(description->find_first_of(u"\r\n"), std::u16string::npos) << "string 2 is not one line";
}

// A fatal assertion in here ends only this helper, so the caller still goes on to its next bitmap,
// and the trace tells which id failed.
void expectBitmap(const PeImage& image, std::uint16_t id, std::uint16_t bitsPerPixel) {
    SCOPED_TRACE("bitmap " + std::to_string(id));
    const auto found = findResources(image, kResourceBitmap, id);
    // Stops before front() is called on an empty vector. If an id has several resources, only the
    // first is examined.
    ASSERT_FALSE(found.empty()) << "missing";
    const DibHeader dib = readDibHeader(found.front().data);
    EXPECT_EQ(dib.width, 34);
    // A negative height marks a bitmap stored top row first, so either row order passes.
    EXPECT_EQ(std::abs(dib.height), 34);
    EXPECT_EQ(dib.bitsPerPixel, bitsPerPixel);
    EXPECT_EQ(dib.compression, 0u) << "not an uncompressed bitmap";
    // Pixels of up to 8 bits are indices into a palette and mean nothing without one. At 24 bits
    // each pixel holds its own colour, so no palette is asked for.
    if (bitsPerPixel <= 8) {
        EXPECT_GT(dib.paletteEntries, 0u);
    }
}

TEST(DllCheck, BitmapsAre34By34PalettisedAndTrueColour) {
    const PeImage image = dll();
    expectBitmap(image, 1, 8);
    expectBitmap(image, 2, 24);
}

}  // namespace
}  // namespace pe
