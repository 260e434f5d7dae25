/*
 * Tests how the host's functions are bound, tier by tier, into the shared slot table. A fake host
 * stands in for the real library: each test sets its version, missing names or failures, calls
 * BindHostApi, and then reads the returned level, the slots and the fake's record of calls. The
 * slots and HostLibrary are global and outlive a binding, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include "bridge/tsxTypes.h"
#include "tests/bridge/FakeHostModules.h"

namespace {

class BinderTest : public testing::Test {
protected:
    void SetUp() override {
        tsx::UseHostModules(&host);
        tsx::HostLibrary = nullptr;
        // Slots keep their addresses when a later binding fails, so leftovers from another test
        // would pass for filled ones.
        for (int i = 0; i < tsx::kApiSlotCount; ++i) tsx::kApiSlots[i].assign(nullptr);
    }
    // The fake is a member of the fixture and dies after this, so the binder must be detached from
    // it here.
    void TearDown() override {
        tsx::HostLibrary = nullptr;
        tsx::UseHostModules(nullptr);
    }

    // Counts the tier's slots that hold exactly the address the fake gives for that index and
    // generation. The version slot is left out, so a full count is one less for the tier that has
    // it.
    int FilledSlots(int tier, int generation) {
        int filled = 0;
        for (int i = 0; i < tsx::kApiSlotCount; ++i) {
            const auto& slot = tsx::kApiSlots[i];
            if (slot.tier == tier && slot.address() && slot.name != std::string("tsxGetTsVersionNbrs"))
                filled += slot.address() == FakeHostModules::AddressOf(i, generation);
        }
        return filled;
    }

    // One lookup of a name from the tier is enough, so false means that the binder did not even
    // begin the tier.
    bool Looked(int tier) {
        for (const auto& name : TierNames(tier))
            for (const auto& looked : host.lookups)
                if (looked == name) return true;
        return false;
    }

    FakeHostModules host;
};

struct LevelCase {
    const char* label;
    short version;
    const char* missing;  // a name the host lacks, or none
    // The last tier bound whole: 300, 310 or 320 for tiers 1 to 3, and 0 when tier 1 is
    // incomplete.
    tsx::TApiLevel level;
    bool versionAsked;
    bool tier2Looked;
    bool tier3Looked;
};

class ApiLevel : public BinderTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ApiLevel, FollowsVersionAndOfferedNames) {
    const LevelCase& c = GetParam();
    host.version = c.version;
    if (c.missing) host.missing.insert(c.missing);
    EXPECT_EQ(tsx::BindHostApi(), c.level);
    EXPECT_EQ(host.versionAsked, c.versionAsked);
    EXPECT_EQ(Looked(2), c.tier2Looked);
    EXPECT_EQ(Looked(3), c.tier3Looked);
    EXPECT_NE(tsx::HostLibrary, nullptr) << "recorded whatever the level";
}

// The version caps the tiers tried and a missing name lowers the level further. For
// v320_lacks_tier2, tier 1 binds, 320 allows tier 2, its lookup fails, and the level stays 300
// with tier 3 untouched. A version of 315 reaches tier 2 only, and negative ones count as the
// lowest. The version is asked only after the whole of tier 1 is found, so both tier 1 failures
// expect versionAsked to be false.
INSTANTIATE_TEST_SUITE_P(
    Tiers, ApiLevel,
    testing::Values(LevelCase{"v320_all", 320, nullptr, 320, true, true, true},
                    LevelCase{"v315_all", 315, nullptr, 310, true, true, false},
                    LevelCase{"v310_all", 310, nullptr, 310, true, true, false},
                    LevelCase{"v300", 300, nullptr, 300, true, false, false},
                    LevelCase{"negative", -1, nullptr, 300, true, false, false},
                    LevelCase{"most_negative", -32768, nullptr, 300, true, false, false},
                    LevelCase{"v320_lacks_tier3", 320, "tsxObjectCreate", 310, true, true, true},
                    LevelCase{"v320_lacks_tier2", 320, "tsxSobjCreateScript", 300, true, true, false},
                    LevelCase{"lacks_last_of_tier1", 320, "tsxAViewGetHwnd", 0, false, false, false},
                    LevelCase{"lacks_first_of_tier1", 320, "tsxGetTsVersionNbrs", 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BinderTest, MissingNameEndsItsTierAndKeepsEarlierSlots) {
    host.missing.insert("tsxAViewGetHwnd");
    EXPECT_EQ(tsx::BindHostApi(), 0);
    EXPECT_EQ(FilledSlots(1, 1), 213 - 1) << "all of tier 1 before the last name, less the version slot";
    EXPECT_EQ(tsx::kApiSlots[SlotIndex("tsxAViewGetHwnd")].address(), nullptr);

    // A later binding against a host lacking a tier-3 name: the tier-3 slots
    // before it are filled, it and the ones after it are not.
    tsx::UnbindHostApi();
    // Assigning replaces the whole set, so the tier 1 name missing above is offered again and the
    // binding can reach tier 3.
    host.missing = {"tsxObjectCreate"};
    EXPECT_EQ(tsx::BindHostApi(), 310);
    const auto tier3 = TierNames(3);
    for (const auto& name : tier3) {
        const bool before = SlotIndex(name) < SlotIndex("tsxObjectCreate");
        EXPECT_EQ(tsx::kApiSlots[SlotIndex(name)].address() != nullptr, before) << name;
    }
}

TEST_F(BinderTest, FailedTierLeavesTheEarlierBindingsAddresses) {
    ASSERT_EQ(tsx::BindHostApi(), 320);
    // The fake gives other addresses in each generation, which shows the binding that wrote a
    // slot. Those before the failing name must hold generation 2, and that name and all after it
    // still generation 1.
    host.generation = 2;
    host.missing.insert("tsxPolyhCreate");
    EXPECT_EQ(tsx::BindHostApi(), 0);
    const int failing = SlotIndex("tsxPolyhCreate");
    // Starts at 1 to pass over slot 0, the version function.
    for (int i = 1; i < tsx::kApiSlotCount; ++i) {
        const int generation = i < failing ? 2 : 1;
        ASSERT_EQ(tsx::kApiSlots[i].address(), FakeHostModules::AddressOf(i, generation)) << tsx::kApiSlots[i].name;
    }
}

TEST_F(BinderTest, EveryBindingReleasesThePreviousOne) {
    tsx::BindHostApi();
    tsx::BindHostApi();
    EXPECT_EQ(host.loads, 2);
    EXPECT_EQ(host.releases, 1);
    tsx::UnbindHostApi();
    // The second call finds nothing bound and must release nothing: two loads end in two releases,
    // not three.
    tsx::UnbindHostApi();
    EXPECT_EQ(host.releases, 2);
    EXPECT_EQ(tsx::HostLibrary, nullptr);
}

// The version is queried after the library is loaded, so an error there must undo the load, or the
// handle would leak.
TEST_F(BinderTest, ErrorInsideVersionQueryReleasesTheFreshLibrary) {
    host.versionThrows = true;
    EXPECT_THROW(tsx::BindHostApi(), Exception);
    EXPECT_EQ(host.releases, 1);
    EXPECT_EQ(tsx::HostLibrary, nullptr);
}

struct LoadErrorCase {
    const char* systemText;
    const char* message;
};

class LoadError : public BinderTest, public testing::WithParamInterface<LoadErrorCase> {};

// The code and the system's text both go into the message, and since no library was loaded
// HostLibrary stays null.
TEST_P(LoadError, ReportsCodeAndTrimmedSystemText) {
    host.loadFails = true;
    host.systemText = GetParam().systemText;
    try {
        tsx::BindHostApi();
        FAIL() << "no error";
    } catch (const EtsxFunctionNotFound&) {
        FAIL() << "wrong type";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.ClassName(), "Exception");
        EXPECT_EQ(error.Message(), GetParam().message);
    }
    EXPECT_EQ(tsx::HostLibrary, nullptr);
}

// Only the end of the text is trimmed, of line breaks, blanks, tabs and dots in any mixture: the
// second case loses its last two dots but keeps the three inside. An empty text leaves the message
// ending in a colon and a space.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadError,
    testing::Values(LoadErrorCase{"The specified module could not be found.\r\n",
                                  "Error 126 initializing tSX API in Plugin: The specified module could not be found"},
                    LoadErrorCase{"Dots... and spaces . .\t \r\n",
                                  "Error 126 initializing tSX API in Plugin: Dots... and spaces"},
                    LoadErrorCase{"", "Error 126 initializing tSX API in Plugin: "},
                    LoadErrorCase{"v1.0 inside stays", "Error 126 initializing tSX API in Plugin: v1.0 inside stays"}));

TEST_F(BinderTest, MissingFunctionErrorNamesTheFunctionAndLibrary) {
    host.missing.insert("tsxSceneDraw");
    // The library stays recorded even when a name is missing, so the lookup below still has one to
    // ask.
    tsx::BindHostApi();
    try {
        tsx::GetHostFunction(tsx::HostLibrary, "tsxSceneDraw");
        FAIL() << "no error";
    } catch (const EtsxFunctionNotFound& error) {
        EXPECT_STREQ(error.ClassName(), "EtsxFunctionNotFound");
        EXPECT_EQ(error.Message(), "A necessary API function(tsxSceneDraw)\r\ncould not be found in tsxapi.dll");
    }
}

TEST(SlotTable, FollowsTheListInTierOrder) {
    const int tier1 = tsx_api_tiers::Size(1), tier2 = tsx_api_tiers::Size(2), tier3 = tsx_api_tiers::Size(3);
    // Together the three sizes must fill the table, as the indexes below count on tier 2 starting
    // right after tier 1.
    ASSERT_EQ(tsx::kApiSlotCount, tier1 + tier2 + tier3);
    EXPECT_EQ(TierNames(1).size(), static_cast<size_t>(tier1));
    EXPECT_EQ(TierNames(2).size(), static_cast<size_t>(tier2));
    EXPECT_EQ(TierNames(3).size(), static_cast<size_t>(tier3));
    // Each tier's first and last function, where the binder moves to the next tier.
    EXPECT_STREQ(tsx::kApiSlots[0].name, "tsxGetTsVersionNbrs");
    EXPECT_STREQ(tsx::kApiSlots[tier1 - 1].name, "tsxAViewGetHwnd");
    EXPECT_STREQ(tsx::kApiSlots[tier1].name, "tsxIsSobj");
    EXPECT_STREQ(tsx::kApiSlots[tsx::kApiSlotCount - 1].name, "tsxFILEwrite");
}

}  // namespace
