/*
 * Checks that the privileges facade passes its arguments on to the workspace's interface and
 * returns the answer it gets, and that without the interface it answers false. The facade looks
 * for the interface when GetInstance first runs, so the order of that call and the installing of
 * the fake decides what a test sees. The fake records its calls, which tells a forwarded false
 * from one the facade gives by itself.
 */
#include "session/ZelPrivileges.h"

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "host/framework/CPMUnknown.h"
#include "host/testing/TestHost.h"
#include "WorkspaceFake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The facade attaches once per process, at its creation: each test case runs in its own process.
namespace
{
// Records every check with its arguments and answers with the configured value.
class FakePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit FakePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // Counts the references on the boss the fake sits on, so just the difference from an earlier
    // count has a meaning.
    int References() const { return CountReferences(fBoss); }

    void LoadPrivileges() override { calls.push_back({"LoadPrivileges", {}}); }
    bool HasObjectPrivilege(hs::int32 privilegeId, hs::int32 stageId, hs::int32 configUnitId,
                            hs::int32 privilegeGroupId) const override
    {
        calls.push_back({"HasObjectPrivilege", {privilegeId, stageId, configUnitId, privilegeGroupId}});
        return answer;
    }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 privilegeGroupId) const override
    {
        calls.push_back({"HasPrivilege", {privilegeId, configUnitId, privilegeGroupId}});
        return answer;
    }

    struct Call
    {
        std::string operation;
        std::vector<int> arguments;
        bool operator==(const Call&) const = default;
    };
    // Mutable because the two checks are const in the interface and still have to record
    // themselves.
    mutable std::vector<Call> calls;
    bool answer = false;
};

using Call = FakePrivileges::Call;
} // namespace

TEST(ZelPrivilegesTest, ChecksForwardTheirArgumentsInOrderUntilDetached)
{
    hs::TestHost host;
    FakePrivileges* fake = InstallWorkspaceFake<FakePrivileges>();
    ASSERT_NE(fake, nullptr);
    // Taken before GetInstance, which adds the facade's own reference.
    const int baseline = fake->References();
    ZelPrivileges& privileges = ZelPrivileges::GetInstance();
    EXPECT_EQ(fake->References(), baseline + 1) << "attached at creation";

    // Both answers are tried, so a facade that returned a constant would fail one of the rounds.
    for (const bool answer : {true, false}) {
        fake->answer = answer;
        EXPECT_EQ(privileges.HasPrivilege(10, 20, 7), answer);
        // The stage check arrives as HasObjectPrivilege; its four numbers differ, so swapped
        // arguments show in the recorded call.
        EXPECT_EQ(privileges.HasStagePrivilege(35, 4, 20, 7), answer);
    }
    EXPECT_EQ(fake->calls, (std::vector<Call>{{"HasPrivilege", {10, 20, 7}},
                                              {"HasObjectPrivilege", {35, 4, 20, 7}},
                                              {"HasPrivilege", {10, 20, 7}},
                                              {"HasObjectPrivilege", {35, 4, 20, 7}}}));

    privileges.Detach();
    EXPECT_EQ(fake->References(), baseline);
    // With the fake ready to say true, the false results below can come from the facade alone.
    fake->answer = true;
    fake->calls.clear();
    EXPECT_FALSE(privileges.HasPrivilege(10, 20, 7));
    EXPECT_FALSE(privileges.HasStagePrivilege(35, 4, 20, 7));
    EXPECT_TRUE(fake->calls.empty());
}

TEST(ZelPrivilegesTest, InterfaceMissingAtCreationIsNeverSeen)
{
    hs::TestHost host;
    // Creates the instance before the fake is installed, so its one lookup finds nothing.
    ZelPrivileges& privileges = ZelPrivileges::GetInstance();
    EXPECT_FALSE(privileges.HasPrivilege(10, 0, 0));

    FakePrivileges* fake = InstallWorkspaceFake<FakePrivileges>();

    ASSERT_NE(fake, nullptr);
    fake->answer = true;
    EXPECT_FALSE(privileges.HasPrivilege(10, 0, 0));
    EXPECT_FALSE(privileges.HasStagePrivilege(10, 1, 0, 0));
    EXPECT_FALSE(ZelPrivileges::GetInstance().HasPrivilege(10, 0, 0)) << "the instance is not made again";
    EXPECT_TRUE(fake->calls.empty());
}
