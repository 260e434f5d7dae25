// The in-process host as the binder's library: found by the name the
// extension loads, every slot filled with the host's own export.
#include <gtest/gtest.h>

#include "host/exports/HostExports.h"
#include "host/inprocess/InProcessHost.h"
#include "host/scene/Host.h"

namespace {

class InProcessHostTest : public testing::Test {
protected:
    // The host is reset before binding because the bind takes its level from the host's version at
    // that moment, and a test may have changed it.
    void TearDown() override {
        vornhost::CurrentHost().Reset();
        vornsh::BindInProcessHostApi();
    }
};

TEST_F(InProcessHostTest, BindsEverySlotToTheHostsExport) {
    EXPECT_EQ(vornsh::BindInProcessHostApi(), 320);
    for (int i = 0; i < tsx::kApiSlotCount; ++i) {
        EXPECT_EQ(tsx::kApiSlots[i].address(), vornhost::FindHostExport(tsx::kApiSlots[i].name))
            << tsx::kApiSlots[i].name;
    }
    EXPECT_EQ(&tsx::PlatformHostModules(), &vornsh::InProcessHost());
}

TEST_F(InProcessHostTest, LevelFollowsTheHostsVersion) {
    // 315 is not a level of its own: the bind settles on the lower level 310.
    vornhost::CurrentHost().SetVersion(315, 0);
    EXPECT_EQ(vornsh::BindInProcessHostApi(), 310);
    vornhost::CurrentHost().SetVersion(300, 0);
    EXPECT_EQ(vornsh::BindInProcessHostApi(), 300);
}

TEST_F(InProcessHostTest, OnlyTheHostLibraryIsFound) {
    vornsh::InProcessHostModules& modules = vornsh::InProcessHost();
    // The library is found by its name in capitals.
    EXPECT_NE(modules.Load("TSXAPI.DLL"), nullptr);
    EXPECT_EQ(modules.Load("other.dll"), nullptr);
    // 126 is the Windows error for a module that could not be found, so the binder sees the code a
    // real failed load would leave.
    EXPECT_EQ(modules.LastError(), 126u);
    EXPECT_FALSE(modules.SystemMessage(126).empty());
    EXPECT_EQ(modules.Find(nullptr, "tsxGetTsVersionNbrs"), nullptr);
}

}  // namespace
