// ShowPluginWindow with a stand-in window class: creation on first use with
// the reference filled first, one registry entry per show, the failure path,
// and the destructor walk at unload.
#include <gtest/gtest.h>

#include "bridge/ShowPluginWindow.h"
#include "bridge/tsxTypes.h"

namespace {

// A made-up handle that is only compared, never used as a window.
const tsxWindow kMainView = reinterpret_cast<tsxWindow>(0x1234);

class FakeForm;
// Global so that Construct can check whether the reference already points to the window being
// built.
FakeForm* Reference = nullptr;

// Each field has a default, so assigning an empty journal resets all of them between tests.
struct Journal {
    int constructed = 0;
    int shown = 0;
    int destroyed = 0;
    bool referenceSetDuringConstruction = false;
    tsxWindow parent = nullptr;
    bool mainViewFails = false;
    bool constructionFails = false;
} journal;

class FakeForm : public ui::TCustomForm {
public:
    FakeForm() : TCustomForm("Fake") {}
    ~FakeForm() override { ++journal.destroyed; }

    // Notes everything before it may throw, so a failed construction is still counted.
    void Construct(tsxWindow parentWindow) {
        ++journal.constructed;
        journal.referenceSetDuringConstruction = Reference == this;
        journal.parent = parentWindow;
        if (journal.constructionFails) throw Exception("layout broken");
    }
    void Show() { ++journal.shown; }
};

tsxWindow TSXAPI_CC FakeMainView() {
    if (journal.mainViewFails) throw EAccessViolation("Access violation");
    return kMainView;
}

class ShowPluginWindowTest : public testing::Test {
protected:
    void SetUp() override {
        journal = {};
        Reference = nullptr;
        // The API function is a pointer, so the test can put its own in place without binding a
        // library; TearDown sets it back to null.
        tsx::tsxGetMainViewHwnd = FakeMainView;
        PluginLibraryProc(kCreatePluginHost);
    }
    void TearDown() override {
        delete PluginHost;
        tsx::tsxGetMainViewHwnd = nullptr;
    }
};

// The second show finds the reference filled and reuses the window, but adds another registry
// entry. Two entries thus point to one window, and the host object's destructor must destroy it
// once, not once for each entry.
TEST_F(ShowPluginWindowTest, CreatesOnceRecordsEveryShowAndUnloadDestroysOnce) {
    ShowPluginWindow(Reference);
    FakeForm* const form = Reference;
    ShowPluginWindow(Reference);
    EXPECT_EQ(Reference, form);
    EXPECT_EQ(journal.constructed, 1);
    EXPECT_TRUE(journal.referenceSetDuringConstruction);
    EXPECT_EQ(journal.parent, kMainView);
    EXPECT_EQ(journal.shown, 2);
    ASSERT_EQ(PluginHost->OpenWindows.size(), 2u);
    for (const auto& [name, window] : PluginHost->OpenWindows) {
        EXPECT_EQ(name, "Fake");
        EXPECT_EQ(window, form);
    }
    // Deleting the host object also clears the global pointer, as the check below shows.
    delete PluginHost;
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_EQ(PluginHost, nullptr);
    PluginLibraryProc(kCreatePluginHost);  // for TearDown
}

struct FailureCase {
    const char* label;
    bool mainViewFails;
    bool constructionFails;
    const char* errorType;
};

class ShowPluginWindowFailure : public ShowPluginWindowTest, public testing::WithParamInterface<FailureCase> {};

// In the first case asking for the main view fails and Construct is never reached, yet one window
// is destroyed: the object exists before its parent is looked up. In both cases the error must
// leave neither a reference nor a registry entry to the destroyed window.
TEST_P(ShowPluginWindowFailure, LeavesTheReferenceNoneAndTheNextShowCreatesAfresh) {
    const FailureCase& c = GetParam();
    journal.mainViewFails = c.mainViewFails;
    journal.constructionFails = c.constructionFails;
    try {
        ShowPluginWindow(Reference);
        ADD_FAILURE() << "the error was not passed on";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.ClassName(), c.errorType);
    }
    EXPECT_EQ(Reference, nullptr);
    EXPECT_EQ(journal.destroyed, 1) << "the half-made window";
    EXPECT_EQ(journal.shown, 0);
    EXPECT_TRUE(PluginHost->OpenWindows.empty());
    EXPECT_TRUE(ui::OpenForms().empty());

    // With the causes gone, the same call builds a new window. The single registry entry is its
    // own, since the failed attempt added none.
    journal.mainViewFails = journal.constructionFails = false;
    ShowPluginWindow(Reference);
    EXPECT_NE(Reference, nullptr);
    EXPECT_EQ(PluginHost->OpenWindows.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Steps, ShowPluginWindowFailure,
                         testing::Values(FailureCase{"MainView", true, false, "EAccessViolation"},
                                         FailureCase{"Construction", false, true, "Exception"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
