// Reassigning tasks by dragging them from one user's task list to another's: which drops are
// welcome, what is sent to the simulated server and which lists run their queries again.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "host/framework/CPMUnknown.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/browser/list/InsertPointHighlight.h"

namespace task_reassignment_test {

using config_cache_test::RequestsFor;

// Drives task drags between lists of different users and checks the outcome through what the
// simulated server recorded. List builds a list that has already run a query, Offer asks a target
// whether it takes the drag, and Drop hands the tasks to the kind's display; Assigned and Queries
// then read the requests sent. The lists share the current selection and the one switchable
// privilege, so each drag first sets the selection. Query counts are compared with a value taken
// just before the drop, because building the lists sends queries too.
constexpr int kAssignTask = 130;
constexpr int kTaskQuery = 267;
constexpr int kTaskKind = 12;

// Read on each HasPrivilege call, so a test can switch it after the fake is installed. SetUp sets
// it back to true, which keeps a refusal in one test from leaking into the next.
bool grantAssignPrivilege = true;

class AssignPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit AssignPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // Any other privilege, unit or scope is refused, so a check made with different arguments
        // would turn a welcome drop into an unwelcome one.
        return grantAssignPrivilege && privilegeId == 1009 && configUnitId == 0 && scopeId == 0;
    }
};

class TaskReassignmentTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        grantAssignPrivilege = true;
        ASSERT_NE(nullptr, InstallWorkspaceFake<AssignPrivileges>());
        server_.SetAnswer(query_definition_rows::kGetQueryDef, query_definition_rows::LinesAnswer({}));
        // The query answers with no rows; the lists get their tasks by hand instead.
        server_.SetAnswer(kTaskQuery, SimAnswer::Data({SimValue::Array({}), config_cache_test::I(0), SimValue::Array({})}));
        // False means the server accepted the reassignment; true is the refusal, as the scripted
        // answer in the refusal test shows.
        server_.SetAnswer(kAssignTask, SimAnswer::Data({config_cache_test::B(false)}));
    }

    void TearDown() override
    {
        // The lists hold pointers to the cached tasks, so they go before the base tear-down
        // releases those items.
        lists_.clear();
        ItemsQueryTest::TearDown();
    }

    // A task list of the user that ran a query once, holding the tasks.
    VyItemsList& List(int user, const std::vector<ZelItem*>& tasks)
    {
        // Each list lives behind its own pointer, so references returned earlier stay valid when
        // the vector grows.
        lists_.push_back(std::make_unique<VyItemsList>(kTaskKind, 0, 0, &ZelCurrentSelection::GetInstance()));
        VyItemsList& list = *lists_.back();
        list.setBounds(0, 0, 300, 200);
        list.SetTaskUser(user);
        // The query has to come before the tasks are added, since running it refills the list from
        // the server's empty answer. It also gives a later refresh something to repeat.
        list.RunQuery(41, 0, false, nullptr);
        for (ZelItem* task : tasks)
            list.AddItem(task);
        return list;
    }

    ZelItem* Task(int id, int receptor, const wchar_t* name = L"task")
    {
        return CachedItem(SimServerRow::ServerObject(kTaskKind, id).Text(7, name).Int(4, receptor));
    }

    // The source selects the tasks (the current selection follows) and its drag reaches the target.
    bool Offer(VyItemsList& source, VyItemsList& target, const std::vector<ZelItem*>& tasks)
    {
        // The selection must be set before the details are built, because the drag description is
        // taken from the source's selection and is empty without one.
        Select(source, tasks);
        const juce::DragAndDropTarget::SourceDetails details(
            juce::var(GetItemDisplay(kTaskKind)->GetDragDescription(source)), source.GetTable(), {50, 42});
        const bool interested = target.isInterestedInDragSource(details);
        // Sent whatever the target answered, so that a test can check that an unwelcome drag
        // leaves no drop marker.
        target.itemDragMove(details);
        return interested;
    }

    static void Select(VyItemsList& source, const std::vector<ZelItem*>& tasks)
    {
        source.SelectItemById(0);
        for (ZelItem* task : tasks)
            source.SelectItemById(task->GetId());
        ZelCurrentSelection::GetInstance().SetSelection(tasks);
    }

    // The source's drag of the tasks dropped on the target.
    void Drop(VyItemsList& source, VyItemsList& target, const std::vector<ZelItem*>& tasks)
    {
        Select(source, tasks);
        const juce::DragAndDropTarget::SourceDetails details(
            juce::var(GetItemDisplay(kTaskKind)->GetDragDescription(source)), source.GetTable(), {50, 42});
        // Goes straight to the display without asking the target first, so the display itself has
        // to turn down an unwelcome drop. The two nulls mean there is no neighbouring item at the
        // insertion point.
        GetItemDisplay(kTaskKind)->ItemsDropped(target, details, tasks, nullptr, nullptr);
    }

    // (task, user) of every reassignment sent.
    std::vector<std::pair<int, int>> Assigned()
    {
        std::vector<std::pair<int, int>> sent;
        // Parameter 0 is the task's id and parameter 1 the receiving user. A request the server
        // refused is listed too, since this reads what was sent and not what was answered.
        for (const SimRequest& request : RequestsFor(server_, kAssignTask))
            sent.emplace_back(static_cast<int>(request.params->items.at(0).number),
                              static_cast<int>(request.params->items.at(1).number));
        return sent;
    }

    std::size_t Queries() { return RequestsFor(server_, kTaskQuery).size(); }

    std::vector<std::unique_ptr<VyItemsList>> lists_;
};

TEST_F(TaskReassignmentTest, ADropOnAnotherUsersListSendsTheTaskAndRefreshesBothLists)
{
    ZelItem* task = Task(1201, 5);
    VyItemsList& source = List(5, {task});
    VyItemsList& target = List(9, {});
    EXPECT_TRUE(GetItemDisplay(kTaskKind)->GetDragDescription(source).isEmpty()) << "nothing selected";
    EXPECT_TRUE(Offer(source, target, {task}));
    // The description ends in the source's instance number, which tells lists of the same kind
    // apart; hence the check that the two numbers differ.
    EXPECT_EQ(GetItemDisplay(kTaskKind)->GetDragDescription(source),
              juce::String("task_VyItemsList_") + juce::String(source.GetInstanceNumber()));
    EXPECT_NE(source.GetInstanceNumber(), target.GetInstanceNumber());
    const std::size_t queriesBefore = Queries();
    Drop(source, target, {task});
    EXPECT_EQ(Assigned(), (std::vector<std::pair<int, int>>{{1201, 9}}));
    EXPECT_EQ(Queries(), queriesBefore + 2) << "the target's and the source's query ran again";
}

TEST_F(TaskReassignmentTest, ARefusalNamesTheTaskAndRefreshesOnlyWhenAnotherTaskMoved)
{
    ZelItem* refused = Task(1201, 5, L"front page");
    ZelItem* other = Task(1202, 5, L"sports");
    VyItemsList& source = List(5, {refused, other});
    VyItemsList& target = List(9, {});
    // The answer depends on the task: 1201 is refused and every other id accepted, so one drop can
    // mix both outcomes.
    server_.SetScript(kAssignTask, [](const SimRequest& request) {
        const bool refuse = request.params->items.at(0).number == 1201;
        return SimAnswer::Data({config_cache_test::B(refuse)});
    });

    {
        // Each half has its own modal service, so the number of requests starts again from zero.
        ScriptedModalService modal;
        modal.Answer(1);
        const std::size_t queriesBefore = Queries();
        Drop(source, target, {refused});
        ASSERT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].iconKind, 3);
        EXPECT_EQ(modal.Requests()[0].title, juce::String("Zel"));
        EXPECT_EQ(modal.Requests()[0].message,
                  juce::String("One or more pages of tasks' elements: front page are checked out, so tasks can't be "
                               "unassigned."));
        EXPECT_EQ(Queries(), queriesBefore) << "nothing moved, nothing refreshed";
    }
    {
        ScriptedModalService modal;
        modal.Answer(1);
        const std::size_t queriesBefore = Queries();
        // Task 1201 is refused and 1202 moves: still one message, but now both lists run their
        // query again. The source still holds both tasks because the first drop refreshed nothing.
        Drop(source, target, {refused, other});
        EXPECT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(Queries(), queriesBefore + 2) << "one task moved";
    }
}

TEST_F(TaskReassignmentTest, UnwelcomeDropsShowNoMarkerAndSendNothing)
{
    ZelItem* task = Task(1201, 5);
    VyItemsList& own = List(5, {task});
    VyItemsList& noUser = List(0, {});
    VyItemsList& receptors = List(5, {});
    VyItemsList& other = List(9, {});
    struct Case
    {
        const char* name;
        VyItemsList* target;
        bool privilege;
    };
    // Each case breaks one condition. The third target is a different list from the source, but
    // its user 5 is already the task's receptor; the fourth has the acceptable user 9 and fails on
    // the privilege alone.
    const std::vector<Case> cases{{"own list", &own, true},
                                  {"list without a user", &noUser, true},
                                  {"the receptor's own list", &receptors, true},
                                  {"privilege 1009 refused", &other, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grantAssignPrivilege = c.privilege;
        EXPECT_FALSE(Offer(own, *c.target, {task}));
        EXPECT_EQ(c.target->GetDropMarker(), nullptr);
        // Dropped in spite of the refusal, to show that nothing reaches the server even when the
        // target's answer is ignored.
        Drop(own, *c.target, {task});
    }
    EXPECT_TRUE(Assigned().empty());
    // The counter-check: the same task and the same list of user 9 are welcome once the privilege
    // is back, so the setup itself was not what blocked the fourth case.
    grantAssignPrivilege = true;
    EXPECT_TRUE(Offer(own, other, {task}));
    ASSERT_NE(other.GetDropMarker(), nullptr);
    EXPECT_TRUE(other.GetDropMarker()->insertBetween);
}

} // namespace task_reassignment_test
