// The privileges on the session workspace, loaded from the simulated content server: the decision
// rules of both checks, stage grants, failed loads and rows that cannot be read.

#include "InDesignModel/Core/ModelWorkspaceHost.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "session/ServerCallTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace server_call_test;

constexpr int kGetUserPrivileges = 44;
constexpr int kUserId = 4711;

// State 1 grants the stage, 0 denies it.
SimValue Stage(int stageId, int state)
{
    return SimValue::Array({SimValue::Int(stageId), SimValue::Int(state)});
}

// Builds a privilege row by position: the id is in slot 0, the state in slot 3, the per-stage flag
// in slot 6 and the stage rows in slot 7. The slots between are filled with empty values to keep
// those positions. With perStage 0, a granted privilege holds at whatever stage is asked for.
SimValue Privilege(int privilegeId, int state, int perStage = 0, std::vector<SimValue> stages = {})
{
    return SimValue::Array({SimValue::Int(privilegeId), SimValue::Empty(), SimValue::Empty(), SimValue::Int(state),
                            SimValue::Empty(), SimValue::Empty(), SimValue::Int(perStage),
                            SimValue::Array(std::move(stages))});
}

// A set has its id in slot 1 and its privileges in slot 2. Unit sets and group sets share this
// shape.
SimValue Set(int id, std::vector<SimValue> privileges)
{
    return SimValue::Array({SimValue::Empty(), SimValue::Int(id), SimValue::Array(std::move(privileges))});
}

// Only the position tells the two lists apart: unit sets come first, group sets second.
SimAnswer Sets(std::vector<SimValue> configUnitSets, std::vector<SimValue> privilegeGroupSets)
{
    return SimAnswer::Data({SimValue::Array(std::move(configUnitSets)), SimValue::Array(std::move(privilegeGroupSets))});
}

// One check and its expected answer; stage -1 asks HasPrivilege, any other HasObjectPrivilege.
struct Check
{
    int privilege;
    int stage;
    int configUnit;
    int privilegeGroup;
    bool expected;
};

// Lies outside the stage numbers used in the rows, which start at 0, so stage 0 can still be asked
// as a real stage.
constexpr int kPlain = -1;

bool Ask(const IZelPrivileges& privileges, const Check& check)
{
    if (check.stage == kPlain)
        return privileges.HasPrivilege(check.privilege, check.configUnit, check.privilegeGroup);
    return privileges.HasObjectPrivilege(check.privilege, check.stage, check.configUnit, check.privilegeGroup);
}

struct PrivilegesCase
{
    const char* name;
    SimAnswer answer;
    std::vector<Check> checks;
    bool reported = false; // the failed call reached the error reporter
};

// HasPrivilege takes the first entry for the privilege in the group's set, whether it grants or
// denies, and turns to the unit's set if the group has none. HasObjectPrivilege passes over
// denying entries: if group 7 denies privilege 5 and unit 10 grants it, the object check is true
// and the plain one false. The first granting entry then decides. If group 7 grants privilege 6
// per stage and lists only stage 1, stage 2 is refused, although unit 10 grants 6 without regard
// to stages.
std::vector<PrivilegesCase> Cases()
{
    // The answer carries both an error and a set that would grant privilege 5. Its case expects
    // false, so data that arrives with an error must not be taken over.
    SimAnswer withErrorList = Sets({Set(10, {Privilege(5, 1)})}, {});
    withErrorList.error = std::make_pair(3, std::wstring(L"no privileges for you"));
    // Group id 0 means no group, even if the answer has a set with that id. Of repeated stage rows
    // the last one counts: stage 3 with states 0 and 1 is granted, stage 4 with 1 and 0 is not. Of
    // sets with the same id only the first is used, so privilege 6 in the second set 10 is never
    // found. A row of the wrong type is skipped without losing its readable neighbours, while unit
    // 11, whose privilege list is a string, grants nothing.
    return {
        {"GroupEntryOverridesAContraryUnitEntryInHasPrivilege",
         Sets({Set(10, {Privilege(5, 0), Privilege(6, 1)})}, {Set(7, {Privilege(5, 1), Privilege(6, 0)})}),
         {{5, kPlain, 10, 7, true}, {6, kPlain, 10, 7, false}}},
        {"GroupIdZeroUsesTheUnitSetOnly",
         Sets({Set(10, {Privilege(5, 0), Privilege(6, 1)})}, {Set(0, {Privilege(5, 1)}), Set(7, {Privilege(5, 1)})}),
         {{5, kPlain, 10, 0, false}, {6, kPlain, 10, 0, true}, {5, 0, 10, 0, false}, {6, 0, 10, 0, true}}},
        {"GroupSetWithoutThePrivilegeFallsBackToTheUnitSet",
         Sets({Set(10, {Privilege(5, 1)})}, {Set(7, {Privilege(9, 1)})}),
         {{5, kPlain, 10, 7, true}, {5, 0, 10, 7, true}, {5, kPlain, 10, 8, true}, {5, kPlain, 11, 7, false},
          {9, kPlain, 10, 7, true}}},
        {"ObjectPrivilegeFallsBackPastAGroupSetThatOnlyDenies",
         Sets({Set(10, {Privilege(5, 1)})}, {Set(7, {Privilege(5, 0)})}),
         {{5, 0, 10, 7, true}, {5, kPlain, 10, 7, false}}},
        {"DeniedThenGrantedEntriesOfOnePrivilegeGrantObjects",
         Sets({Set(10, {Privilege(5, 0), Privilege(5, 1)})}, {Set(7, {Privilege(6, 0), Privilege(6, 1)})}),
         {{5, 0, 10, 0, true}, {5, kPlain, 10, 0, false}, {6, 3, 10, 7, true}, {6, kPlain, 10, 7, false}}},
        {"PerStageGrantOnlyForStagesWithState1",
         Sets({Set(10, {Privilege(5, 1, 1, {Stage(1, 1), Stage(2, 0), Stage(3, 0), Stage(3, 1), Stage(4, 1),
                                            Stage(4, 0)}),
                        Privilege(8, 0, 1, {Stage(1, 1)}), Privilege(6, 1)})},
              {Set(7, {Privilege(6, 1, 1, {Stage(1, 1)})})}),
         {{5, 1, 10, 0, true},
          {5, 2, 10, 0, false},
          {5, 3, 10, 0, true},
          {5, 4, 10, 0, false},
          {5, 9, 10, 0, false},
          {5, kPlain, 10, 0, true},
          {8, 1, 10, 0, false},
          {6, 1, 10, 7, true},
          {6, 2, 10, 7, false}}},
        {"FirstSetWithTheIdDecides",
         Sets({Set(10, {Privilege(5, 1)}), Set(10, {Privilege(5, 0), Privilege(6, 1)})},
              {Set(7, {Privilege(5, 0)}), Set(7, {Privilege(5, 1)})}),
         {{5, kPlain, 10, 0, true}, {6, kPlain, 10, 0, false}, {6, 0, 10, 0, false}, {5, kPlain, 10, 7, false}}},
        {"UnreadableRowsAreSkipped",
         Sets({SimValue::Int(3), SimValue::Array({SimValue::Empty(), SimValue::Int(11), SimValue::String(L"none")}),
               Set(10, {SimValue::Int(99), Privilege(5, 1, 1, {SimValue::String(L"x"), Stage(1, 1)})})},
              {SimValue::String(L"not a set"), Set(7, {Privilege(6, 1)})}),
         {{5, 1, 10, 0, true}, {5, 2, 10, 0, false}, {5, kPlain, 10, 0, true}, {5, kPlain, 11, 0, false},
          {6, kPlain, 10, 7, true}}},
        {"ServerFaultLeavesEveryCheckFalse",
         SimAnswer::Fault(SimFault::Side::Receiver, "", "privileges unavailable", ""),
         {{5, kPlain, 10, 0, false}, {5, 0, 10, 0, false}, {5, kPlain, 10, 7, false}, {5, 0, 10, 7, false}},
         true},
        {"ServerErrorListLeavesEveryCheckFalse",
         withErrorList,
         {{5, kPlain, 10, 0, false}, {5, 0, 10, 0, false}},
         true},
    };
}

// Puts a signed-in user and the privileges on one workspace, with the simulated server running
// before the workspace host is created. Tests go through Load and then ExpectChecks.
class ZelPrivilegesModelImplTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        host_ = std::make_unique<ModelWorkspaceHost>();
        ASSERT_TRUE(host_->IsLoaded());
        const hs::InterfacePtr<IZelLoginData> loginData = host_->Query<IZelLoginData>();
        ASSERT_TRUE(loginData);
        // LoadPrivileges takes no argument; the id set here on the same workspace is the one Load
        // expects to find in the request.
        loginData->SetUserId(kUserId);
        privileges_ = host_->Query<IZelPrivileges>();
        ASSERT_TRUE(privileges_);
    }

    void TearDown() override
    {
        // The interface is released before the host it was queried from, and the base class, which
        // was set up first, comes last.
        privileges_.reset();
        host_.reset();
        ServerCallTest::TearDown();
    }

    // Loads with the given answer and checks that the request asked for the signed-in user.
    void Load(const SimAnswer& answer)
    {
        server_.SetAnswer(kGetUserPrivileges, answer);
        // The journal keeps growing when a test loads more than once, so the count is compared
        // with the one before: a load sends exactly one request.
        const std::size_t before = server_.Journal().Requests().size();
        privileges_->LoadPrivileges();
        const std::vector<SimRequest> requests = server_.Journal().Requests();
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its
        // checks.
        ASSERT_EQ(requests.size(), before + 1);
        const SimRequest& request = requests.back();
        EXPECT_EQ(request.commandType, kGetUserPrivileges);
        ASSERT_TRUE(request.params.has_value());
        ASSERT_FALSE(request.params->items.empty());
        EXPECT_EQ(request.params->items[0], SimValue::Int(kUserId)) << "the user id in slot 0";
    }

    // Uses EXPECT, so that one run shows all the wrong answers of a row list; the message names
    // the stage only for object checks.
    void ExpectChecks(const std::vector<Check>& checks)
    {
        for (const Check& check : checks)
            EXPECT_EQ(Ask(*privileges_, check), check.expected)
                << "privilege " << check.privilege << (check.stage == kPlain ? "" : " at stage ")
                << (check.stage == kPlain ? std::string() : std::to_string(check.stage)) << " in unit "
                << check.configUnit << ", group " << check.privilegeGroup;
    }

    std::unique_ptr<ModelWorkspaceHost> host_;
    hs::InterfacePtr<IZelPrivileges> privileges_;
};

// The parameter is an index into Cases(), and the test builds the row from it.
class ZelPrivilegesCaseTest : public ZelPrivilegesModelImplTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ZelPrivilegesCaseTest, AnswersAfterLoading)
{
    const PrivilegesCase row = Cases()[GetParam()];
    Load(row.answer);
    ExpectChecks(row.checks);
    EXPECT_EQ(reporter_.Reports().size(), row.reported ? 1u : 0u) << "error reporting on";
}

// The range ends before Cases().size(), so a row added to Cases() is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, ZelPrivilegesCaseTest, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases()[info.param].name; });

TEST_F(ZelPrivilegesModelImplTest, LoadsAppendAndAFailedLoadKeepsWhatWasLoaded)
{
    Load(Sets({Set(10, {Privilege(5, 1)})}, {Set(7, {Privilege(6, 0)})}));
    // Unit 10 and group 7 come again with the opposite state, unit 20 and group 8 are new. Loaded
    // sets are appended and the first set with an id decides, so the old answers for 10 and 7
    // stand while 20 and 8 become usable.
    Load(Sets({Set(10, {Privilege(5, 0)}), Set(20, {Privilege(6, 1)})}, {Set(7, {Privilege(6, 1)}), Set(8, {Privilege(9, 1)})}));
    const std::vector<Check> loaded = {
        {5, kPlain, 10, 0, true},  // the first load's set comes first
        {6, kPlain, 20, 0, true},  // the second load's new unit
        {6, kPlain, 20, 7, false}, // the first load's group set comes first
        {9, kPlain, 0, 8, true},   // the second load's new group
    };
    ExpectChecks(loaded);

    // The same list is asked again: a failed load must neither clear nor change the sets, and it
    // is reported once.
    Load(SimAnswer::Fault(SimFault::Side::Receiver, "", "down", ""));
    ExpectChecks(loaded);
    EXPECT_EQ(reporter_.Reports().size(), 1u);
}

} // namespace
