// The real extension in a real host process under Wine: identity, version
// refusal, binding tiers, error reports in real message boxes, the control
// word after every entry.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "tests/wine/HostFiles.h"
#include "tests/wine/HostProcess.h"

namespace {

// These paths are built during static initialisation, by functions that need no static object of
// another source file. kBin ends in a backslash, so names are appended to it directly.
const std::string kBin = ProgramFolder();
const std::string kHost = HostProgram();
const std::string kExtension = ExtensionFile();
const std::string kApi = ApiLibrary();

// A variant keeps the file name tsxapi.dll and differs by its folder alone, as in
// variants\without_tsxObjectCreate\tsxapi.dll.
std::string Variant(const std::string& name) { return kBin + "variants\\" + name + "\\tsxapi.dll"; }

// Puts the host's options before the extension and the steps after it: version 320 with "getdata"
// gives --api "..." --version 320 "..." getdata.
HostRun RunExtension(const std::string& api, int version, const std::string& steps) {
    return RunHost(kHost, "--api " + Quoted(api) + " --version " + std::to_string(version) + " " + Quoted(kExtension) +
                              " " + steps);
}

// The host prints the 100-byte record as two hex digits a byte, so 200 times 'C' stands for a
// record in which each byte still holds the fill value CC.
std::string UnwrittenRecord() { return std::string(200, 'C'); }

// Reserved control-word bits read back as the processor likes.
std::string MeaningfulControlWord(const std::string& hex) {
    // The mask drops bits 6, 7 and 13 to 15: "137F" becomes 0x133F, which prints as 4927, the
    // decimal form kExtensionWord has too. A missing field stays empty, so the comparison fails
    // where stoi would throw.
    return hex.empty() ? hex : std::to_string(std::stoi(hex, nullptr, 16) & 0x1F3F);
}
const std::string kExtensionWord = std::to_string(0x133F);

TEST(ExtensionInHost, AcceptedHostLearnsTheIdentityAndEveryEntryLeavesTheControlWord) {
    const HostRun run = RunExtension(kApi, 320, "getdata=7 left right deactivate unload");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(run.Field("getdata", "result"), "0");
    EXPECT_EQ(run.Field("identity", "name"), "Vornasheen");
    EXPECT_EQ(run.Field("identity", "description"), "Quillmere");
    EXPECT_EQ(run.Field("identity", "info1"), "2");
    EXPECT_EQ(run.Field("identity", "info2"), "2");
    const std::string record = run.Field("getdata", "record");
    ASSERT_EQ(record.size(), 200u);
    // Offsets count bytes and are doubled for the hex digits. "Vornasheen" fills bytes 0 to 9 with
    // its zero at 10, so bytes 11 to 31 must be untouched; "Quillmere" starts at 32 with its zero
    // at 41, which leaves 42 to 95. The size check before this keeps substr within the string.
    EXPECT_EQ(record.substr(2 * 11, 2 * 21), std::string(42, 'C')) << "bytes after the name's zero";
    EXPECT_EQ(record.substr(2 * 42, 2 * 54), std::string(108, 'C')) << "bytes after the description's zero";
    for (const char* step : {"getdata", "left", "right", "deactivate"}) {
        SCOPED_TRACE(step);
        EXPECT_EQ(MeaningfulControlWord(run.Field(step, "cw")), kExtensionWord);
    }
    EXPECT_EQ(run.Field("left", "result"), "0");
    EXPECT_EQ(run.Field("right", "result"), "0");
    EXPECT_EQ(run.Field("unload", "ok"), "1");
}

struct HostCase {
    const char* label;
    const char* variant;  // empty: the full library
    int version;
    const char* installed;  // the version message's second number, or none when accepted
};

class HostVersions : public testing::TestWithParam<HostCase> {};

// A refusal has to show in three places at once: the result -1, a record left as it was, and
// exactly one message box. The host itself still exits with 0, since a refused extension is no
// failure of the host.
TEST_P(HostVersions, DecideAcceptanceAndTheVersionMessage) {
    const HostCase& c = GetParam();
    const HostRun run = RunExtension(*c.variant ? Variant(c.variant) : kApi, c.version, "getdata");
    EXPECT_EQ(run.exitCode, 0);
    // Accepted cases stop here, because the checks below index the first box and compare against
    // the installed text, which is null for them.
    if (!c.installed) {
        EXPECT_EQ(run.Field("getdata", "result"), "0");
        EXPECT_TRUE(run.boxes.empty());
        return;
    }
    EXPECT_EQ(run.Field("getdata", "result"), "-1");
    EXPECT_EQ(run.Field("getdata", "record"), UnwrittenRecord());
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "tsxhost");
    // The installed text brings its own leading space, so " 3.00" after "version " gives the two
    // spaces that the required " 3.10" has as well.
    EXPECT_EQ(run.boxes[0].text, std::string("This Plugin requires trueSpace version  3.10, but version ") +
                                     c.installed + " is installed.");
}

// 310 is the lowest version accepted here. The number in the message also depends on which names
// the library exports: with 320 given, a missing tier 1 name is reported as 0.00 and a missing
// tier 2 name as 3.00, while a missing tier 3 name does not prevent acceptance. The labels become
// test names, so they must be unique and consist of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tiers, HostVersions,
                         testing::Values(HostCase{"v320", "", 320, nullptr}, HostCase{"v315", "", 315, nullptr},
                                         HostCase{"v310", "", 310, nullptr}, HostCase{"v300", "", 300, " 3.00"},
                                         HostCase{"negative", "", -1, " 3.00"},
                                         HostCase{"lacks_tier1_name", "without_tsxAViewGetHwnd", 320, " 0.00"},
                                         HostCase{"lacks_tier2_name", "without_tsxSobjCreateScript", 320, " 3.00"},
                                         HostCase{"lacks_tier3_name", "without_tsxObjectCreate", 320, nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

// Run once per locale: CTest starts this program under each, and tells it the
// separator that locale's users see (Wine takes the locale from LANG).
TEST(ExtensionInHost, VersionMessageUsesTheRegionalDecimalSeparator) {
    // Without the variable a point is expected. With "," both numbers must change, to 3,10 and
    // 3,00.
    const char* expected = std::getenv("VORN_EXPECTED_DECIMAL");
    const std::string separator = expected ? expected : ".";
    const HostRun run = RunExtension(kApi, 300, "getdata");
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].text, "This Plugin requires trueSpace version  3" + separator + "10, but version  3" +
                                     separator + "00 is installed.");
}

TEST(ExtensionInHost, MissingHostLibraryIsReportedWithItsSystemError) {
    // A host folder without tsxapi.dll; the extension must not find the one in
    // the current directory either.
    const std::string folder = MakeScratchFolder("lonely-host");
    const std::string host = folder + "TRUESPACE.v3.EXE";
    ASSERT_TRUE(CopyFileA(kHost.c_str(), host.c_str(), FALSE));
    // RunHost names no working directory, so the host inherits this one, where a tsxapi.dll does
    // lie. Finding it there would make getdata succeed and the test fail.
    SetCurrentDirectoryA(kBin.c_str());
    const HostRun run = RunHost(host, Quoted(kExtension) + " getdata");
    EXPECT_EQ(run.Field("getdata", "result"), "-1");
    EXPECT_EQ(run.Field("getdata", "record"), UnwrittenRecord());
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Truespace");
    // The quotes are empty because getdata fails; once it has succeeded, a report carries the
    // extension's name. Error 126 is the system's code for a module that was not found.
    const std::string prefix =
        "Unhandled exception in \"\" tSX plugin.\r\nThe exception is classified as: \r\n\r\n"
        "Exception : Error 126 initializing tSX API in Plugin: ";
    const std::string& text = run.boxes[0].text;
    ASSERT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string systemText = text.substr(prefix.size());
    EXPECT_FALSE(systemText.empty());
    EXPECT_NE(systemText.back(), '.');
    // The message must end in neither a full stop nor a blank or line break. The cast keeps
    // letters above 127 in a translated text from counting as negative.
    EXPECT_GT(static_cast<unsigned char>(systemText.back()), 32);
    // RunHost returns only after the host has ended, so its program file is no longer in use, and
    // the folder must be empty before it can be removed.
    DeleteFileA(host.c_str());
    RemoveDirectoryA(folder.c_str());
}

TEST(ExtensionInHost, HostFaultInsideGetDataIsReportedAndTheLibraryReleased) {
    const HostRun run = RunHost(
        kHost, "--api " + Quoted(kApi) + " --fault tsxGetTsVersionNbrs " + Quoted(kExtension) + " getdata apirefs");
    EXPECT_EQ(run.Field("getdata", "result"), "-1");
    EXPECT_EQ(run.Field("getdata", "record"), UnwrittenRecord());
    EXPECT_EQ(MeaningfulControlWord(run.Field("getdata", "cw")), kExtensionWord);
    ASSERT_EQ(run.boxes.size(), 1u);
    const std::string prefix =
        "Unhandled exception in \"\" tSX plugin.\r\nThe exception is classified as: \r\n\r\n"
        "EAccessViolation : Access violation at address ";
    EXPECT_EQ(run.boxes[0].text.substr(0, prefix.size()), prefix);
    // The address of the faulting code differs between runs, so the text is checked before and
    // after it but not at it.
    EXPECT_NE(run.boxes[0].text.find(". Write of address FFFFFFF0"), std::string::npos) << run.boxes[0].text;
    EXPECT_EQ(run.Field("apirefs", "count"), "1") << "only the host's own reference is left";
}

// Gives the count of 1 after a fault in getdata its meaning: a successful getdata leaves 2, the
// host's own reference and the extension's.
TEST(ExtensionInHost, BoundExtensionHoldsAReferenceToTheHostLibrary) {
    const HostRun run = RunExtension(kApi, 320, "getdata apirefs");
    EXPECT_EQ(run.Field("getdata", "result"), "0");
    EXPECT_EQ(run.Field("apirefs", "count"), "2");
}

TEST(ExtensionInHost, HostFaultWhileOpeningTheToolWindowIsReportedAndPassedOn) {
    const HostRun run = RunHost(
        kHost, "--api " + Quoted(kApi) + " --fault tsxGetMainViewHwnd " + Quoted(kExtension) + " getdata left unload");
    EXPECT_EQ(run.Field("getdata", "result"), "0");
    // On an error the line of the step carries this field. The 24 characters compared contain
    // spaces, so they match only if the host prints the value in quotes; FieldOf cuts an unquoted
    // one at the first space.
    const std::string passedOn = run.Field("left", "passed-on");
    EXPECT_EQ(passedOn.substr(0, 24), "Access violation at addr") << run.Line("left");
    ASSERT_EQ(run.boxes.size(), 1u);
    const std::string prefix =
        "Unhandled exception in \"Vornasheen\" tSX plugin.\r\nThe exception is classified as: \r\n\r\n"
        "EAccessViolation : Access violation at address ";
    EXPECT_EQ(run.boxes[0].text.substr(0, prefix.size()), prefix);
    EXPECT_EQ(run.Field("unload", "ok"), "1") << "no half-made window is left to destroy";
}

}  // namespace
