// The observer-lock guard: nesting, a flag already set, and a session without the model utilities.

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "host/base/HostConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/plugins/PlugInResources.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

namespace observer_locker_test
{

// Tests a scoped guard that sets the observer-lock flag while it lives and puts back the value it
// found when it ends. A reduced implementation of the model utilities holds the flag; Load adds it
// to the session workspace through a plug-in, and Utils fetches it from there. Tests that need the
// flag call Load first, while the last one leaves it out so that the guard meets a session without
// utilities.
constexpr hs::ImplementationID kFlagOnlyUtilsImpl{0x7F001120};

// The model utilities reduced to the observer-lock flag; every other operation does nothing.
class FlagOnlyUtils final : public hs::CPMUnknown<IZelModelUtils>
{
public:
    explicit FlagOnlyUtils(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    void SetFlagA(bool) override {}
    bool GetFlagA() const override { return false; }
    void SetMerging(bool) override {}
    bool IsMerging() const override { return false; }
    void SetLinkDifferentEisAttempted(bool) override {}
    bool WasLinkDifferentEisAttempted() const override { return false; }
    void SetDBObserverLocked(bool value) override { locked_ = value; }
    bool IsDBObserverLocked() const override { return locked_; }
    void CopyEi() override {}
    void PasteEi() override {}
    void SetPlacingImage(bool) override {}
    bool IsPlacingImage() const override { return false; }
    void SetPlaceMode(hs::int32) override {}
    hs::int32 GetPlaceMode() const override { return 0; }
    VyZiDocData* GetDocData(const hs::UIDRef&) override { return nullptr; }
    void RemoveDocData(hs::uint64) override {}
    void SetPlacingMath(bool) override {}
    bool IsPlacingMath() const override { return false; }
    void SetSpareFlag(bool) override {}
    bool GetSpareFlag() const override { return false; }

private:
    bool locked_ = false;
};

// Binds the class to the id that Load names in its add-in list; both places have to use the same
// id.
HS_REGISTER_IMPLEMENTATION(FlagOnlyUtils, kFlagOnlyUtilsImpl);

class ZelDBObserverLockerTest : public ::testing::Test
{
protected:
    void Load()
    {
        // plugIn_ was built with a pointer to the still empty resources_, so the id and the add-in
        // are filled in before the plug-in is loaded.
        resources_.id = hs::PluginID(0x7F001121);
        resources_.addIns = {{hs::kSessionWorkspaceBoss, {{IZelModelUtils::kDefaultIID, kFlagOnlyUtilsImpl}}}};
        ASSERT_TRUE(host_.LoadPlugIn(&plugIn_));
    }
    hs::InterfacePtr<IZelModelUtils> Utils()
    {
        return hs::InterfacePtr<IZelModelUtils>(host_->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
    }

    // The order matters: plugIn_ takes the address of resources_, and host_ comes last so that it
    // is destroyed first, while the plug-in it loaded still exists.
    hs::PlugInResources resources_;
    hs::PlugIn plugIn_{&resources_};
    hs::TestHost host_;
};

TEST_F(ZelDBObserverLockerTest, NestedGuardsRestoreTheFlagOnlyAfterTheOuterOne)
{
    Load();
    {
        ZelDBObserverLocker outer;
        EXPECT_TRUE(Utils()->IsDBObserverLocked());
        {
            ZelDBObserverLocker inner;
            EXPECT_TRUE(Utils()->IsDBObserverLocked());
        }
        // The inner guard found true and so restores true; one that simply cleared the flag would
        // fail here.
        EXPECT_TRUE(Utils()->IsDBObserverLocked()) << "the inner guard put back what it found";
    }
    EXPECT_FALSE(Utils()->IsDBObserverLocked());
}

TEST_F(ZelDBObserverLockerTest, AGuardMadeWhileLockedLeavesTheFlagSet)
{
    Load();
    Utils()->SetDBObserverLocked(true);
    {
        ZelDBObserverLocker guard;
    }
    EXPECT_TRUE(Utils()->IsDBObserverLocked());
}

TEST_F(ZelDBObserverLockerTest, WithoutTheModelUtilitiesNothingHappens)
{
    // Makes sure of the precondition: without Load the workspace offers no utilities.
    ASSERT_FALSE(Utils());
    {
        ZelDBObserverLocker guard;
    }
    SUCCEED() << "no crash at either end";
}

} // namespace observer_locker_test
