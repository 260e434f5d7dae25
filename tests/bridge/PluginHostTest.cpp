/*
 * Drives the plugin's entry points against a fake host library and checks what comes back: the
 * identity record, the return value, the activation state, the messages and the control word. The
 * fixture creates PluginHost, hangs test handlers on it and fills the record with a known byte; a
 * test then changes the fake or the handlers' globals and calls an entry. GetDataEntry runs the
 * handler only after the library is bound and its version accepted. Tests that detach lose
 * PluginHost and create it again before TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "bridge/FPU.h"
#include "bridge/tSXPluginHelper.h"
#include "bridge/tsxTypes.h"
#include "tests/bridge/FakeHostModules.h"
#include "tests/bridge/RecordingServices.h"

namespace {

// Differs from the zero that ends a text, so a byte that was written as zero can be told from one
// never written.
constexpr uint8_t kUnwritten = 0xCC;

// The handlers are plain functions without access to the fixture, so tests steer them and count
// their calls through these globals.
std::string g_name = "Vornasheen";
int g_getDataCalls = 0;
int32_t g_leftClickResult = 0;
bool g_leftClickThrows = false;
std::vector<std::string> g_events;

void TestGetData(int32_t& result) {
    ++g_getDataCalls;
    PluginHost->PluginName = g_name;
    PluginHost->PluginDescription = "Quillmere";
    PluginHost->HostInfo1 = 2;
    PluginHost->HostInfo2 = -2;
    result = 0;
}

void TestLeftClick(int32_t& result) {
    if (g_leftClickThrows) throw EOverflow("Floating point overflow");
    result = g_leftClickResult;
}

class PluginHostTest : public testing::Test {
protected:
    void SetUp() override {
        recording::Reset();
        g_events.clear();
        g_name = "Vornasheen";
        g_getDataCalls = 0;
        g_leftClickResult = 0;
        g_leftClickThrows = false;
        tsx::UseHostModules(&host);
        tsx::HostLibrary = nullptr;
        PluginLibraryProc(kCreatePluginHost);
        PluginHost->OnGetData = TestGetData;
        PluginHost->OnLeftClick = TestLeftClick;
        // The version counts in hundredths, 310 for 3.10; the fake's default of 320 passes.
        PluginHost->RequiredVersion = 310;
        std::memset(record, kUnwritten, sizeof record);
    }
    // The fake is a member and dies after this, so the bridge's pointer to it has to be withdrawn
    // here.
    void TearDown() override {
        delete PluginHost;
        tsx::HostLibrary = nullptr;
        tsx::UseHostModules(nullptr);
    }

    // Reads up to the first zero, so it also relies on the entry having ended the text.
    std::string Text(int offset) { return reinterpret_cast<const char*>(record + offset); }
    // The range leaves out its end: Untouched(11, 32) looks at bytes 11 to 31.
    bool Untouched(int from, int to) {
        for (int i = from; i < to; ++i)
            if (record[i] != kUnwritten) return false;
        return true;
    }

    FakeHostModules host;
    uint8_t record[identity_record::kSize];
};

// The name's 10 letters and its zero fill bytes 0 to 10, the description's 9 letters and zero fill
// 32 to 41. The two numbers follow as 16-bit values at 96 and 98, where -2 is 0xFFFE with its low
// byte first.
TEST_F(PluginHostTest, AcceptedHostGetsTheIdentity) {
    EXPECT_EQ(GetDataEntry(record, 77), 0);
    EXPECT_EQ(Text(0), "Vornasheen");
    EXPECT_EQ(Text(32), "Quillmere");
    EXPECT_TRUE(Untouched(11, 32)) << "bytes after the name's zero";
    EXPECT_TRUE(Untouched(42, 96)) << "bytes after the description's zero";
    EXPECT_EQ(record[96], 2);
    EXPECT_EQ(record[97], 0);
    EXPECT_EQ(record[98], 0xFE) << "little-endian -2";
    EXPECT_EQ(record[99], 0xFF);
    EXPECT_EQ(PluginHost->ExtensionId, 77);
    EXPECT_TRUE(recording::messages.empty());
    EXPECT_NE(tsx::HostLibrary, nullptr) << "stays bound";
}

// A null in missing means that the library offers every name.
struct TooOldCase {
    const char* label;
    short version;
    const char* missing;
    char separator;
    const char* message;
};

class TooOldHost : public PluginHostTest, public testing::WithParamInterface<TooOldCase> {};

// A refused host must see no trace of the plugin: the record keeps its filler, the handler is not
// run and the extension id stays 0. The library that was loaded for the check is let go exactly
// once.
TEST_P(TooOldHost, GetsTheVersionMessageAndNothingElse) {
    const TooOldCase& c = GetParam();
    host.version = c.version;
    if (c.missing) host.missing.insert(c.missing);
    recording::decimalSeparator = c.separator;
    EXPECT_EQ(GetDataEntry(record, 5), -1);
    ASSERT_EQ(recording::messages.size(), 1u);
    EXPECT_EQ(recording::messages[0], c.message);
    EXPECT_TRUE(Untouched(0, 100));
    EXPECT_EQ(g_getDataCalls, 0);
    EXPECT_EQ(PluginHost->ExtensionId, 0);
    EXPECT_EQ(tsx::HostLibrary, nullptr) << "released after the message";
    EXPECT_EQ(host.releases, 1);
}

// A missing function outweighs the version the library reports: with 320 reported, a gap in the
// first tier is shown as 0.00 and one in the second as 3.00. The last case shows that the user's
// decimal separator is used for both numbers.
INSTANTIATE_TEST_SUITE_P(
    Levels, TooOldHost,
    testing::Values(TooOldCase{"v300", 300, nullptr, '.',
                               "This Plugin requires trueSpace version  3.10, but version  3.00 is installed."},
                    TooOldCase{"lacks_tier1", 320, "tsxAViewGetHwnd", '.',
                               "This Plugin requires trueSpace version  3.10, but version  0.00 is installed."},
                    TooOldCase{"lacks_tier2", 320, "tsxAnimGetPlayMode", '.',
                               "This Plugin requires trueSpace version  3.10, but version  3.00 is installed."},
                    TooOldCase{"comma_locale", 300, nullptr, ',',
                               "This Plugin requires trueSpace version  3,10, but version  3,00 is installed."}),
    [](const auto& info) { return std::string(info.param.label); });

// The plugin's name is set by the get-data handler, which has not run when the load fails, so the
// quotes stay empty. The system text loses its final full stop and line break in the message.
TEST_F(PluginHostTest, MissingLibraryIsReportedWithAnEmptyName) {
    host.loadFails = true;
    EXPECT_EQ(GetDataEntry(record, 1), -1);
    ASSERT_EQ(recording::messages.size(), 1u);
    EXPECT_EQ(recording::messages[0],
              "Unhandled exception in \"\" tSX plugin.\r\n"
              "The exception is classified as: \r\n\r\n"
              "Exception : Error 126 initializing tSX API in Plugin: The specified module could not be found");
    EXPECT_TRUE(Untouched(0, 100));
}

// The name field has 32 bytes, so 40 letters are cut to 31 and a zero. The host object's own copy
// is cut as well, which the later error message shows by naming the plugin with 31 letters.
TEST_F(PluginHostTest, LongNameIsShortenedInPlace) {
    g_name = std::string(40, 'n');
    EXPECT_EQ(GetDataEntry(record, 1), 0);
    EXPECT_EQ(Text(0), std::string(31, 'n'));
    EXPECT_EQ(PluginHost->PluginName, std::string(31, 'n'));

    g_leftClickThrows = true;
    EXPECT_THROW(LeftClickEntry(), EOverflow);
    ASSERT_EQ(recording::messages.size(), 1u);
    EXPECT_EQ(recording::messages[0], "Unhandled exception in \"" + std::string(31, 'n') +
                                          "\" tSX plugin.\r\nThe exception is classified as: \r\n\r\n"
                                          "EOverflow : Floating point overflow");
}

TEST_F(PluginHostTest, LeftClickResultDecidesActivation) {
    // Result 0 turns state 1 into 2 and result 1 turns it into 0; the other results, here 5 and
    // -1, leave the state as it was.
    struct Row {
        int32_t result;
        uint8_t before, after;
    } rows[] = {{0, 1, 2}, {1, 1, 0}, {5, 1, 1}, {5, 2, 2}, {-1, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        PluginHost->ActivationState = row.before;
        g_leftClickResult = row.result;
        EXPECT_EQ(LeftClickEntry(), row.result);
        EXPECT_EQ(PluginHost->ActivationState, row.after);
    }
    // A missing handler counts as result 0, so the state still moves from 1 to 2.
    PluginHost->OnLeftClick = nullptr;
    PluginHost->ActivationState = 1;
    EXPECT_EQ(LeftClickEntry(), 0) << "no handler";
    EXPECT_EQ(PluginHost->ActivationState, 2);
}

// The state changes only after the handler has returned, so an error leaves it at 1.
TEST_F(PluginHostTest, ErrorInLeftClickIsReportedAndPassedOn) {
    PluginHost->ActivationState = 1;
    g_leftClickThrows = true;
    EXPECT_THROW(LeftClickEntry(), EOverflow);
    EXPECT_EQ(PluginHost->ActivationState, 1);
    EXPECT_EQ(recording::messages.size(), 1u);
}

TEST_F(PluginHostTest, DeactivateResetsActivationAndCallsTheHandler) {
    // The lambda captures nothing and can reach only a static counter, which keeps its value if
    // the test is repeated and is therefore set to 0 first.
    static int calls;
    calls = 0;
    PluginHost->ActivationState = 2;
    PluginHost->OnDeactivate = [] { ++calls; };
    DeactivateEntry();
    EXPECT_EQ(PluginHost->ActivationState, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(PluginHostTest, EveryEntryLeavesTheExtensionControlWord) {
    const std::pair<const char*, void (*)()> entries[] = {
        {"getdata",
         [] {
             uint8_t r[100];
             GetDataEntry(r, 1);
         }},
        {"left", [] { LeftClickEntry(); }},
        {"right", [] { RightClickEntry(); }},
        {"deactivate", [] { DeactivateEntry(); }},
    };
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        // Loaded anew before each entry, so that none can pass on the word the previous one left
        // behind.
        LoadControlWord(0x027F);
        entry();
        EXPECT_EQ(CurrentControlWord() & kControlWordMeaningfulBits, kExtensionControlWord);
    }
    // The control word belongs to the thread and outlives the test, so the tests that follow must
    // not inherit what the last entry set.
    LoadControlWord(0x037F);
}

struct NotificationCase {
    int32_t reason;
    const char* text;
};

class NotificationError : public PluginHostTest, public testing::WithParamInterface<NotificationCase> {};

// All four handlers throw the same error, so only the wording of the message tells which reason
// was handled. The name is set by hand because no get-data call comes first.
TEST_P(NotificationError, IsReportedAndPassedOn) {
    PluginHost->PluginName = "Vornasheen";
    const auto fail = [] { throw EtsxFunctionNotFound("boom"); };
    PluginHost->OnProcessDetach = fail;
    PluginHost->OnProcessAttach = fail;
    PluginHost->OnThreadAttach = fail;
    PluginHost->OnThreadDetach = fail;
    EXPECT_THROW(PluginLibraryProc(GetParam().reason), EtsxFunctionNotFound);
    ASSERT_EQ(recording::messages.size(), 1u);
    EXPECT_EQ(recording::messages[0], std::string("Exception occurred in \"Vornasheen\" tSX plugin ") +
                                          GetParam().text +
                                          "\r\nThe exception is classified as: \r\n\r\nEtsxFunctionNotFound : boom");
    EXPECT_NE(PluginHost, nullptr) << "a failed detach keeps the host object";
}

INSTANTIATE_TEST_SUITE_P(Reasons, NotificationError,
                         testing::Values(NotificationCase{0, "while detaching the process."},
                                         NotificationCase{1, "while attaching the process."},
                                         NotificationCase{2, "while attaching a thread."},
                                         NotificationCase{3, "while detaching a thread."}));

TEST_F(PluginHostTest, UnknownReasonsDoNothing) {
    // Throws if either number were taken for a thread attach, which would end the test with an
    // error.
    PluginHost->OnThreadAttach = [] { throw Exception("must not run"); };
    PluginLibraryProc(4);
    PluginLibraryProc(-1);
    EXPECT_TRUE(recording::messages.empty());
}

// A window that notes its own destruction.
class NotedForm : public ui::TCustomForm {
public:
    // The name is what the registry of windows sees; the label tells windows of the same name
    // apart in the journal.
    NotedForm(std::string name, std::string label) : TCustomForm(std::move(name)), label_(std::move(label)) {}
    ~NotedForm() override { g_events.push_back("destroy " + label_); }

private:
    std::string label_;
};

TEST_F(PluginHostTest, DetachReleasesTheLibraryThenDestroysOpenWindowsOnce) {
    host.events = &g_events;
    recording::events = &g_events;
    GetDataEntry(record, 1);
    // Drops the entry for loading the library, so that the journal holds only what the detach
    // does.
    g_events.clear();

    auto* closed = new NotedForm("Form1", "first tool window");
    PluginHost->OpenWindows.push_back({"Form1", closed});
    // The registry now holds a pointer to a window that is gone. The detach must pass over it,
    // although a living window bears the same name.
    delete closed;  // closed by the user; its entry stays
    g_events.clear();
    auto* tool = new NotedForm("Form1", "tool window");
    auto* help = new NotedForm("Form2", "help window");
    PluginHost->OpenWindows.push_back({"Form1", tool});
    PluginHost->OpenWindows.push_back({"Form1", tool});
    PluginHost->OpenWindows.push_back({"Form2", help});
    PluginHost->OpenWindows.push_back({"Form1", help});  // a name that is not the window's own

    PluginLibraryProc(kProcessDetach);
    EXPECT_EQ(PluginHost, nullptr);
    // The order matters as well as the content: the library is released before the first window is
    // destroyed. The tool window is listed twice and the help window once under a false name, yet
    // each goes once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"detach application window", "release host library",
                                                  "destroy tool window", "destroy help window"}));
    EXPECT_TRUE(ui::OpenForms().empty());
    PluginLibraryProc(kCreatePluginHost);  // for TearDown
}

TEST_F(PluginHostTest, DetachWithoutWindowsDestroysNothing) {
    PluginLibraryProc(kProcessDetach);
    EXPECT_EQ(PluginHost, nullptr);
    EXPECT_TRUE(recording::messages.empty());
    PluginLibraryProc(kCreatePluginHost);
}

}  // namespace
