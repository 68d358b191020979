// The items view against the simulated server: tabs per (kind, type, CE) from a query's results,
// the remembered tab through the server's preferences, the task user, the container reactions and
// the events of its lists.

#include "ui/browser/list/ZelItemsView.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "testing/SimServerRow.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/SimPreferenceStore.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelDisplayStatusManager.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/browser/list/ListTestDisplay.h"
#include "ui/browser/list/VyItemsList.h"

namespace items_view_test {

using namespace config_cache_test;
using namespace query_definition_rows;
using namespace items_query_test;

// The answer set for this command becomes the rows of the next run, so a test changes what a view
// shows by setting a new answer and calling RunQuery again.
constexpr int kExecuteQuery = 267;
// Its answer lists the configured types of function objects, whose names serve as tab titles when
// the rows bring none.
constexpr int kObjFuncTypes = 147;
using sim_preference_store::kGetPreference;
using sim_preference_store::kSetPreference;

// Kind 6 with the CE id in column 11. That id is the third number of the tab key: EiRow(21, 2)
// lands in ZelItemsList(6)(0)(2).
SimValue EiRow(int id, int ceId)
{
    return SimServerRow::ServerObject(6, id).Int(11, ceId).ToValue();
}

// A function object whose row carries its type's name, or none.
SimValue ObjFuncRow(int id, int type, std::wstring typeName = L"")
{
    // The type goes into column 3 and its name into column 31. With the default argument the name
    // is written as empty text, which makes the view look for the title elsewhere.
    return SimServerRow::ServerObject(4, id).Int(3, type).Text(31, std::move(typeName)).ToValue();
}

// A page has neither type nor CE here, so pages of one run share the tab ZelItemsList(5)(0)(0).
SimValue PageRow(int id)
{
    return SimServerRow::ServerObject(5, id).ToValue();
}

SimAnswer ResultAnswer(std::vector<SimValue> rows)
{
    // Counted before the rows are moved into the answer, because a moved-from vector can no longer
    // be relied on for its size.
    const int count = static_cast<int>(rows.size());
    return SimAnswer::Data({SimValue::Array({}), I(count), SimValue::Array(std::move(rows))});
}

// Records the view's notifications as ids (0 for null).
class RecordingViewListener : public ZelItemsViewListener
{
public:
    void ItemSelected(ZelItem* item) override { selected.push_back(item != nullptr ? item->GetId() : 0); }
    void ItemDoubleClicked(ZelItem* item) override { doubleClicked.push_back(item != nullptr ? item->GetId() : 0); }

    // In order of arrival. The ids used in these tests are positive, so a 0 always stands for a
    // notification with null.
    std::vector<int> selected;
    std::vector<int> doubleClicked;
};

// Every test starts with a query definition of kind 6, two named function types and a preference
// store that is empty unless the test seeds it. Tests override single answers afterwards.
class ItemsViewTest : public ItemsQueryTest
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the answers set below are the ones that stand when the test
        // body runs.
        ItemsQueryTest::SetUp();
        // One definition answers for whatever query number a test runs. Its first field is the
        // kind, which decides the tab left by an empty result; it holds no user choice, so the
        // task user is 0 for queries other than 1.
        server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"literal", L""}}));
        // Types 7 and 8 have names; 9 and 0 are left out on purpose of the title tests, which need
        // types without any title.
        server_.SetAnswer(kObjFuncTypes,
                          ListAnswer({ValueRow({I(7), S(L"Story"), I(2), I(3), SimValue::Array({}), I(5)}),
                                      ValueRow({I(8), S(L"Photo"), I(2), I(3), SimValue::Array({}), I(5)})}));
        // Reads and writes go through the same map, so what one run saves is what the next run
        // loads.
        sim_preference_store::ServePreferences(server_, preferences_);
    }

    /// (command, key) of the preference reads and writes, in the order the server finished them.
    std::vector<std::pair<int, std::wstring>> PreferenceTraffic()
    {
        std::vector<std::pair<int, std::wstring>> traffic;
        for (const SimRequest& request : server_.Journal().Requests()) {
            // Other operations and requests without parameters are passed over before the
            // parameters are dereferenced below.
            if (request.operation != "ExecCommand" || !request.params.has_value())
                continue;
            // The key sits in different places: a read has it in field 3 of the second parameter,
            // a write in field 11 of the first.
            if (request.commandType == kGetPreference)
                traffic.emplace_back(kGetPreference, request.params->items.at(1).items.at(0).items.at(3).text);
            if (request.commandType == kSetPreference)
                traffic.emplace_back(kSetPreference, request.params->items.at(0).items.at(0).items.at(11).text);
        }
        return traffic;
    }

    std::vector<std::wstring> Writes(int code)
    {
        std::vector<std::wstring> texts;
        // Field 6 of a written row is the saved text; the key of the same row is in field 11, as
        // PreferenceTraffic reads it.
        for (const SimRequest& request : RequestsFor(server_, code))
            texts.push_back(request.params->items.at(0).items.at(0).items.at(6).text);
        return texts;
    }

    // The ids in tab order. An id spells out the tab's key as (kind)(type)(CE), which tells tabs
    // apart even when their titles are equal.
    static std::vector<juce::String> ComponentIds(const ZelItemsView& view)
    {
        std::vector<juce::String> ids;
        for (int i = 0; i < view.getNumTabs(); ++i)
            ids.push_back(view.GetList(i)->getComponentID());
        return ids;
    }

    // Saved texts by key. The view's key is its component id, such as ZelItemsView12, and a list's
    // key is that id, a slash and the list's own id.
    std::map<std::wstring, std::wstring> preferences_;
};

TEST_F(ItemsViewTest, EditorialItemsOfTwoCEsGiveTwoTabsWithOneTitle)
{
    // Four rows with three keys. Row 12 comes after 21 but joins 11 in the tab of CE 1, and the
    // tabs stand in the order in which their keys first appear.
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), EiRow(21, 2), EiRow(12, 1), PageRow(31)}));
    ZelItemsView view;
    // Shown before the run, so that the check below covers a view that must come back; the next
    // test covers one that was hidden and has to stay so.
    view.setVisible(true);
    int total = -1;
    const std::wstring text = view.RunQuery(L"", 12, -1, false, &total, nullptr);
    EXPECT_TRUE(view.isVisible()) << "shown again after the refill";
    EXPECT_EQ(4, total);
    EXPECT_EQ(L"", text);
    EXPECT_EQ("ZelItemsView12", view.getComponentID());
    EXPECT_EQ((std::vector<juce::String>{"ZelItemsList(6)(0)(1)", "ZelItemsList(6)(0)(2)", "ZelItemsList(5)(0)(0)"}),
              ComponentIds(view));
    // The CE does not enter the title, so both editorial tabs read the same while the page tab
    // differs.
    const juce::StringArray titles = view.getTabNames();
    ASSERT_EQ(3, titles.size());
    EXPECT_EQ(titles[0], titles[1]);
    EXPECT_NE(titles[0], titles[2]);
    EXPECT_EQ(0, view.getCurrentTabIndex()) << "the first tab added is shown";
    EXPECT_EQ((std::vector<int>{11, 12}), IdsOf(view.GetList(0)->GetItems()));
    EXPECT_EQ((std::vector<int>{11, 12}), IdsOf(view.GetItemsOfKind(6, 0))) << "the first tab of the kind";
    EXPECT_TRUE(view.GetItemsOfKind(7, 0).empty()) << "no tab of that kind";
    // GetItemsOfKind takes no CE and stops at the first tab; FindTab takes one and so reaches the
    // list that holds item 21.
    EXPECT_EQ(view.GetList(1), view.FindTab(6, 0, 2));
    EXPECT_EQ(nullptr, view.FindTab(6, 0, 3));
    EXPECT_EQ(&ZelCurrentSelection::GetInstance(), view.GetCurrentSelection()) << "none given: the process-wide one";

    // A second run replaces every tab.
    server_.SetAnswer(kExecuteQuery, ResultAnswer({PageRow(32)}));
    // The pointer for the total may be null when the caller has no use for the count.
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ((std::vector<juce::String>{"ZelItemsList(5)(0)(0)"}), ComponentIds(view));
}

TEST_F(ItemsViewTest, FunctionObjectsOfTwoTypesGiveTwoTabs)
{
    // Type 8's rows carry no name: its tab takes the configured type name; type 9 has none at all.
    server_.SetAnswer(kExecuteQuery, ResultAnswer({ObjFuncRow(1, 7, L"Story type"), ObjFuncRow(2, 8),
                                                   ObjFuncRow(4, 9), ObjFuncRow(3, 7, L"Story type")}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_FALSE(view.isVisible()) << "a hidden view stays hidden";
    EXPECT_EQ((std::vector<juce::String>{"ZelItemsList(4)(7)(0)", "ZelItemsList(4)(8)(0)"}), ComponentIds(view));
    // A name in the row wins over the configured one: type 7 shows "Story type", not "Story". Type
    // 8 falls back to "Photo".
    EXPECT_EQ((juce::StringArray{"Story type", "Photo"}), view.getTabNames());
    EXPECT_EQ((std::vector<int>{1, 3}), IdsOf(view.GetItemsOfKind(4, 7)));
    EXPECT_EQ((std::vector<int>{2}), IdsOf(view.GetItemsOfKind(4, 8)));
    // Item 4 is dropped with its tab; the run goes on, and item 3 after it still reaches the tab
    // of type 7.
    EXPECT_TRUE(view.GetItemsOfKind(4, 9).empty()) << "no tab without a title";
    EXPECT_EQ(2, view.getTabbedButtonBar().getNumTabs());
}

struct EmptyResultCase
{
    const char* name;
    int queryKind;
    bool failed;
    // The tabs expected after the run; empty when the kind has no title to put on one.
    std::vector<juce::String> ids;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct, so it has to stay in the struct's namespace.
void PrintTo(const EmptyResultCase& row, std::ostream* out)
{
    *out << row.name;
}

// The parameter comes in through WithParamInterface because the fixture already derives from
// testing::Test; TestWithParam would add a second copy of that base.
class ItemsViewEmptyResultTest : public ItemsViewTest, public ::testing::WithParamInterface<EmptyResultCase>
{
};

TEST_P(ItemsViewEmptyResultTest, LeavesOneEmptyTabOfTheQueryKindWhenItHasAName)
{
    const EmptyResultCase& row = GetParam();
    // With no rows to take a kind from, the single tab gets its kind from this definition.
    server_.SetAnswer(kGetQueryDef, LinesAnswer({{row.queryKind, 0, 2, L"literal", L""}}));
    server_.SetAnswer(kExecuteQuery, row.failed ? ServerError() : ResultAnswer({}));
    ZelItemsView view;
    // Starts at -1, so the 0 expected below must have been written by the run, also when the query
    // fails.
    int total = -1;
    view.RunQuery(L"", 12, -1, false, &total, nullptr);
    EXPECT_EQ(0, total);
    EXPECT_EQ(row.ids, ComponentIds(view));
    // A list at index 0 exists just in the cases that expect a tab.
    if (!row.ids.empty())
        EXPECT_TRUE(view.GetList(0)->GetItems().empty());
}

// In the last case the key would be kind 4, type 0. Only types 7 and 8 have configured names, so
// there is no title and no tab. The case names become test names and must stay unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Results, ItemsViewEmptyResultTest,
    ::testing::Values(EmptyResultCase{"NoEditorialItems", 6, false, {"ZelItemsList(6)(0)(0)"}},
                      EmptyResultCase{"FailedPageQuery", 5, true, {"ZelItemsList(5)(0)(0)"}},
                      EmptyResultCase{"FunctionObjectsWithUnnamedTypeZero", 4, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsViewTest, TheTaskUserIsTheLoggedInUserForQueryOneElseTheSelectedUser)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), EiRow(21, 2)}));
    ZelItemsView view;
    // Query 1 uses the logged-in user although the definition offers no user choice.
    view.RunQuery(L"", 1, -1, false, nullptr, nullptr);
    // Fatal on failure, because the next lines index both tabs.
    ASSERT_EQ(2, view.getNumTabs());
    EXPECT_EQ(kItemsQueryUserId, view.GetList(0)->GetTaskUser());
    EXPECT_EQ(kItemsQueryUserId, view.GetList(1)->GetTaskUser());

    server_.SetAnswer(kGetQueryDef, LinesAnswer({{13, 0, 1, L"?1", L"?2"}}));
    // The first part of "12,x" ends up as the task user: both lists report 12.
    const std::wstring text = view.RunQuery(L"12,x", 40, -1, false, nullptr, nullptr);
    EXPECT_EQ(L"12,x", text) << "the executer's text";
    ASSERT_EQ(2, view.getNumTabs());
    EXPECT_EQ(12, view.GetList(0)->GetTaskUser());
    EXPECT_EQ(12, view.GetList(1)->GetTaskUser());

    server_.SetAnswer(kGetQueryDef, LinesAnswer({{6, 0, 2, L"literal", L""}}));
    // The same view once more, without a user choice: the 12 of the run before must not linger in
    // the new lists.
    view.RunQuery(L"", 40, -1, false, nullptr, nullptr);
    EXPECT_EQ(0, view.GetList(0)->GetTaskUser()) << "no user choice";
}

TEST_F(ItemsViewTest, PersistedRunsBringBackTheTabShownAtTheLastRun)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), PageRow(31)}));
    ZelItemsView view;
    // Set before the first run, so that this run already loads saved statuses; the store is still
    // empty and the first tab stays.
    view.SetPersistStatus(true);
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(0, view.getCurrentTabIndex());
    EXPECT_TRUE(Writes(kSetPreference).empty()) << "adding tabs and loading nothing write nothing";

    view.setCurrentTabIndex(1);
    // The text holds the kind and the type of the shown tab but not its CE, so a restore looks for
    // a tab by these two numbers.
    EXPECT_EQ((std::vector<std::wstring>{L"<ITEMSVIEW ActiveItemType=\"5\" ActiveObjFuncType=\"0\"/>"}),
              Writes(kSetPreference))
        << "the user's tab change writes the view's status once";

    // Cleared so that the sequence compared below holds the second run alone.
    server_.Journal().Clear();
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(1, view.getCurrentTabIndex()) << "the page tab again";
    const std::wstring list6 = L"ZelItemsView12/ZelItemsList(6)(0)(1)";
    const std::wstring list5 = L"ZelItemsView12/ZelItemsList(5)(0)(0)";
    // The old tabs must be saved before they are cleared, since the shown tab is lost with them,
    // and statuses can be loaded only once the new tabs exist. Lists come before the view both
    // times. Loading the view moves it from tab 0 to tab 1, and that change causes the last write.
    const std::vector<std::pair<int, std::wstring>> expected{
        {kSetPreference, list6},          {kSetPreference, list5},         {kSetPreference, L"ZelItemsView12"},
        {kGetPreference, list6},          {kGetPreference, list5},         {kGetPreference, L"ZelItemsView12"},
        {kSetPreference, L"ZelItemsView12"}};
    EXPECT_EQ(expected, PreferenceTraffic()) << "save all, load all, and the restored tab change saves";
}

TEST_F(ItemsViewTest, ASavedTabThatIsGoneLeavesTheFirstTabShown)
{
    // Kind 7 gets no tab from the rows below, so the restore finds nothing to show and, as no tab
    // changes, writes nothing.
    preferences_[L"ZelItemsView12"] = L"<ITEMSVIEW ActiveItemType=\"7\" ActiveObjFuncType=\"0\"/>";
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), PageRow(31)}));
    // Held by pointer so that the test can destroy the view midway and look at what its destructor
    // wrote.
    auto view = std::make_unique<ZelItemsView>();
    view->SetPersistStatus(true);
    EXPECT_TRUE(ZelDisplayStatusManager::GetInstance().IsRegistered(view.get()));
    view->RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(0, view->getCurrentTabIndex());
    EXPECT_TRUE(Writes(kSetPreference).empty());

    view->RestoreStatus(L"<OTHER ActiveItemType=\"5\"/>");
    view->RestoreStatus(L"not xml");
    EXPECT_EQ(0, view->getCurrentTabIndex()) << "foreign texts are ignored";
    view->RestoreStatus(L"<ITEMSVIEW ActiveItemType=\"5\"/>");
    EXPECT_EQ(1, view->getCurrentTabIndex()) << "an absent type reads as 0";
    // The single write belongs to the move to tab 1; the two ignored texts before it caused none.
    ASSERT_EQ(1u, Writes(kSetPreference).size());

    // Kept as a key for the lookup after the view is gone, never dereferenced.
    ZelItemsView* gone = view.get();
    view.reset();
    EXPECT_EQ(2u, Writes(kSetPreference).size()) << "destruction saves the view once";
    EXPECT_EQ(L"<ITEMSVIEW ActiveItemType=\"5\" ActiveObjFuncType=\"0\"/>", Writes(kSetPreference).back());
    EXPECT_FALSE(ZelDisplayStatusManager::GetInstance().IsRegistered(gone));
}

TEST_F(ItemsViewTest, AUsersTabChangeSavesEvenWithoutPersistStatus)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), PageRow(31)}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    // The first run starts without tabs, so it takes this second one to show that replacing tabs
    // without persist status saves nothing.
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(0, Count(kGetPreference));
    EXPECT_EQ(0, Count(kSetPreference)) << "clearing the tabs saves nothing";
    view.setCurrentTabIndex(1);
    EXPECT_EQ(1, Count(kSetPreference));
}

TEST_F(ItemsViewTest, ADeletionRemovesTheItemFromTheListsOfItsKindOnly)
{
    // An editorial item and a page share the id 42, so a removal that matched by id alone would
    // take out both.
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(42, 0), PageRow(42), PageRow(43)}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    ZelItem* page = view.GetItemsOfKind(5, 0).at(0);
    ZelItem* editorial = view.GetItemsOfKind(6, 0).at(0);
    // The test holds its own reference, because the list lets go of the item when it is removed
    // while the pointer is still needed until the Release below.
    page->Retain();
    ZelItemContainer::NotifyItemsAdded({page});
    EXPECT_EQ((std::vector<int>{42, 43}), IdsOf(view.GetItemsOfKind(5, 0))) << "an added item changes nothing";

    ZelItemContainer::NotifyItemsRemoved({page});
    EXPECT_EQ((std::vector<int>{43}), IdsOf(view.GetItemsOfKind(5, 0)));
    EXPECT_EQ((std::vector<int>{42}), IdsOf(view.GetItemsOfKind(6, 0))) << "editorial item 42 stays";
    EXPECT_EQ(editorial, view.GetItemsOfKind(6, 0).at(0));
    page->Release();
}

// Records, as each found row reaches its list, the first table row the list's view shows (-1:
// none yet, so the view has not taken the row).
class BatchWatchingView : public ZelItemsView
{
public:
    bool ItemFound(ZelItem* item) override
    {
        // The base runs first: it makes the tab on the first item of a key, and without it FindTab
        // would have nothing to return.
        const bool listed = ZelItemsView::ItemFound(item);
        const VyItemsList* list = FindTab(item->GetKind(), 0, item->GetCEId());
        const juce::TableListBox* table = list != nullptr ? list->GetTable() : nullptr;
        // Five pixels under the header falls into row 0 once the table has taken rows. A missing
        // tab or table gives -2, so it cannot pass for the expected -1.
        firstRows.push_back(table != nullptr ? table->getRowContainingPosition(5, table->getHeaderHeight() + 5) : -2);
        return listed;
    }

    std::vector<int> firstRows;
};

// A query fills each list it makes in one batch: no list's view takes a row while the rows come,
// and every list shows its rows when the run is done.
TEST_F(ItemsViewTest, AQueryFillsEachListInOneBatch)
{
    // The kinds are interleaved, so both lists are still growing while rows of the other arrive.
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 1), EiRow(12, 1), PageRow(31), EiRow(13, 1), PageRow(32)}));
    BatchWatchingView view;
    // JUCE answers with a row only for an x inside the table's width; in an unsized view every
    // lookup would give -1 and the first check would prove nothing.
    view.setSize(400, 300);
    view.setVisible(true);
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(view.firstRows, (std::vector<int>{-1, -1, -1, -1, -1}));
    std::vector<int> lastRows;
    for (int i = 0; i < view.getNumTabs(); ++i) {
        const VyItemsList* list = view.GetList(i);
        const juce::TableListBox& table = *list->GetTable();
        const int rows = static_cast<int>(list->GetItems().size());
        // The middle of the last row, and of the row below it.
        const int y = table.getHeaderHeight() + rows * table.getRowHeight() - table.getRowHeight() / 2;
        // With three rows, y is the header plus two and a half row heights, which is row 2. One
        // row height further down is past the end and gives -1.
        lastRows.push_back(table.getRowContainingPosition(5, y));
        lastRows.push_back(table.getRowContainingPosition(5, y + table.getRowHeight()));
    }
    EXPECT_EQ(lastRows, (std::vector<int>{2, -1, 1, -1})) << "three editorial items, two pages";
}

// A deletion of several items removes them from each list at once, the rest in order.
TEST_F(ItemsViewTest, ADeletionOfSeveralItemsKeepsTheOrderOfTheRest)
{
    server_.SetAnswer(kExecuteQuery,
                      ResultAnswer({EiRow(11, 0), EiRow(12, 0), PageRow(31), EiRow(13, 0), PageRow(32), EiRow(14, 0)}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    // Items 13, 31 and 11: two kinds mixed, and the editorial ones against their row order, so the
    // result cannot depend on the order of the notification.
    std::vector<ZelItem*> removed = {view.GetItemsOfKind(6, 0).at(2), view.GetItemsOfKind(5, 0).at(0),
                                     view.GetItemsOfKind(6, 0).at(0)};
    // The pointers are borrowed from the lists that are about to drop them, so they are retained
    // until the checks are done.
    ZelItem::RetainAll(removed);
    ZelItemContainer::NotifyItemsRemoved(removed);
    EXPECT_EQ((std::vector<int>{12, 14}), IdsOf(view.GetItemsOfKind(6, 0)));
    EXPECT_EQ((std::vector<int>{32}), IdsOf(view.GetItemsOfKind(5, 0)));
    ZelItem::ReleaseAll(removed);
}

TEST_F(ItemsViewTest, AChangeToAListedItemRefreshesEveryList)
{
    list_test::ListTestDisplay display;
    // Declared after the display and before the view, so destruction runs the other way: first the
    // view, then the registration, then the display it refers to.
    list_test::ScopedListDisplay scoped(6, display);
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 0), EiRow(12, 0), PageRow(31), PageRow(32)}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    ZelItem* page = view.GetItemsOfKind(5, 0).at(0);
    // Descending on column 3 puts 12 before 11. Sorting may already compare here, which is why the
    // counter is reset afterwards.
    view.GetList(0)->GetTable()->getHeader().setSortColumnId(3, false);

    // A refresh sorts again by the header's column: the display's comparisons show it.
    display.compareCalls = 0;
    ZelItemContainer::NotifyItemsChanged({page});
    EXPECT_GT(display.compareCalls, 0) << "the page's change refreshed the editorial list too";
    EXPECT_EQ((std::vector<int>{12, 11}), IdsOf(view.GetItemsOfKind(6, 0)));

    display.compareCalls = 0;
    server_.SetAnswer(kExecuteQuery, ResultAnswer({PageRow(77)}));
    ZelItemsView other;
    other.RunQuery(L"", 13, -1, false, nullptr, nullptr);
    // Item 77 is in the other view's page list alone. That view has no tab of kind 6, so a counted
    // comparison could come only from the first view refreshing without need.
    ZelItemContainer::NotifyItemsChanged(other.GetItemsOfKind(5, 0));
    EXPECT_EQ(0, display.compareCalls) << "an item no list shows refreshes nothing";
}

TEST_F(ItemsViewTest, ARunSendsTheItemSelectedInTheResultsItReplaces)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 0), EiRow(12, 0)}));
    ZelItemsView view;
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    // The arguments are kind, type, CE and item id, the first three being the key of the tab.
    view.SelectItem(6, 0, 0, 12, false);
    view.RunQuery(L"", 13, -1, false, nullptr, nullptr);
    const std::vector<SimRequest> sent = RequestsFor(server_, kExecuteQuery);
    ASSERT_EQ(2u, sent.size());
    // Parameter 3 carries the selected item's id as text and parameter 4 its kind. The first run
    // had nothing selected and sends an empty value.
    EXPECT_EQ(SimValue::Empty(), sent[0].params->items.at(3));
    EXPECT_EQ(SimValue::String(L"12"), sent[1].params->items.at(3)) << "selected before the tabs went";
    EXPECT_EQ(SimValue::Int(6), sent[1].params->items.at(4));
    EXPECT_TRUE(ZelCurrentSelection::GetInstance().GetSelection().empty()) << "the new lists select nothing";
}

TEST_F(ItemsViewTest, ListEventsReachTheListenersAndTheCurrentSelection)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 0), EiRow(12, 0), PageRow(31)}));
    // The listeners outlive the view, which tells them when it goes.
    RecordingViewListener listener;
    RecordingViewListener second;
    ZelItemsView view;
    view.AddListener(&listener);
    // Adding the same listener again, or null, has no effect: a double entry would show as
    // repeated ids in the checks below.
    view.AddListener(&listener);
    view.AddListener(nullptr);
    view.AddListener(&second);
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    // This holds for the first run too, where there were no tabs yet to clear.
    EXPECT_EQ((std::vector<int>{0}), listener.selected) << "clearing the tabs tells null";

    view.SelectItem(6, 0, 0, 12, false);
    EXPECT_EQ((std::vector<int>{0, 12}), listener.selected);
    EXPECT_EQ((std::vector<int>{0, 12}), second.selected);
    EXPECT_EQ(12, view.GetSelectedItem()->GetId());
    EXPECT_EQ((std::vector<int>{12}), IdsOf(ZelCurrentSelection::GetInstance().GetSelection()))
        << "the view's lists publish their selection";

    view.SelectItem(5, 0, 0, 31, false);
    EXPECT_EQ(0, view.getCurrentTabIndex()) << "selecting does not change the tab";
    // There is no tab of kind 7, so this selects nothing and notifies nobody.
    view.SelectItem(7, 0, 0, 1, false);

    view.GetList(0)->NotifyItemDoubleClicked(view.GetList(0)->GetItems().at(0));
    EXPECT_EQ((std::vector<int>{11}), listener.doubleClicked);

    // The current tab is still the editorial one, although the last item selected was page 31 in
    // the other tab.
    view.DeselectCurrentTab();
    EXPECT_EQ(nullptr, view.GetSelectedItem());
    EXPECT_EQ(0, listener.selected.back());

    // The first 0 is from the run's clearing, 12 and 31 from the two selections that found a tab,
    // and the last 0 from the deselection.
    EXPECT_EQ((std::vector<int>{0, 12, 31, 0}), second.selected) << "each event once, in order";

    view.RemoveListener(&second);
    view.ClearTabs();
    EXPECT_EQ(0, view.getNumTabs());
    EXPECT_EQ((std::vector<int>{0, 12, 31, 0, 0}), listener.selected);
    EXPECT_EQ(4u, second.selected.size()) << "removed before the clear";
    EXPECT_EQ(nullptr, view.GetSelectedItem());
}

TEST_F(ItemsViewTest, TabsTakeTheHeaderBackgroundColourAgainOnALookAndFeelChange)
{
    server_.SetAnswer(kExecuteQuery, ResultAnswer({EiRow(11, 0), PageRow(31)}));
    ZelItemsView view;
    // Set before the run, because the tabs take the colour when they are added.
    view.setColour(juce::TableHeaderComponent::backgroundColourId, juce::Colours::orange);
    view.RunQuery(L"", 12, -1, false, nullptr, nullptr);
    EXPECT_EQ(juce::Colours::orange, view.getTabbedButtonBar().getTabBackgroundColour(1));
    view.setColour(juce::TableHeaderComponent::backgroundColourId, juce::Colours::teal);
    // The tabs keep a copy of the colour, so existing ones are recoloured when this notification
    // reaches the view.
    view.sendLookAndFeelChange();
    EXPECT_EQ(juce::Colours::teal, view.getTabbedButtonBar().getTabBackgroundColour(0));
    EXPECT_EQ(juce::Colours::teal, view.getTabbedButtonBar().getTabBackgroundColour(1));
}

} // namespace items_view_test
