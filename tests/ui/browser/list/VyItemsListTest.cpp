// The items list without a server: its content and references, the query filter, sorting with the
// selection kept, component ID and status key, the saved layout, drop neighbours, coalesced
// refreshes from other threads, display modes, the current selection and the painted rows.

#include "ui/browser/list/VyItemsList.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestTemporaryHome.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/CountingItem.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelCurrentSelectionListener.h"
#include "ui/browser/list/ListTestDisplay.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace items_list_test {

using list_test::ListTestDisplay;
using list_test::ScopedListDisplay;

// Kind shared by the fixture's list, its items and the registration of the test display. The tests
// that need a kind without a display, or with item types, use other numbers: 18, 4, 6 and 16.
constexpr int kListKind = 17;

// Ids in the order of the vector, so comparisons check the order as well as the content. Entries
// are dereferenced without a test and must not be null.
std::vector<int> IdsOf(const std::vector<ZelItem*>& items)
{
    std::vector<int> ids;
    for (const ZelItem* item : items)
        ids.push_back(item->GetId());
    return ids;
}

// The ids come in the order GetSelectedItems gives them, which for the table is ascending rows and
// not the order of selecting: with rows 101, 102, 205, selecting 205 and then 101 yields {101,
// 205}.
std::vector<int> SelectedIdsOf(const VyItemsList& list)
{
    std::vector<ZelItem*> selected;
    list.GetSelectedItems(selected);
    return IdsOf(selected);
}

// The header sorts asynchronously, as after a click on a column.
void SortBy(VyItemsList& list, int columnId, bool forwards)
{
    // Column ids in the header start at 1, while the list's sort keys and GetSortColumn count from
    // 0. Header column 1 is therefore sort column 0, the name.
    list.GetTable()->getHeader().setSortColumnId(columnId, forwards);
    PumpMessages(30);
}

// A single click without dragging at (5, 5) of the component, with the same time for the event and
// its mouse-down. Only the modifiers differ between callers, and the row that counts is the one
// passed to cellClicked, not this position.
juce::MouseEvent ClickOn(juce::Component& component, juce::ModifierKeys mods)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, {}, now, 1, false);
}

// A list of kind 17 shown by the test display, 300 x 200, with five counting items.
class ItemsListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a header of 20 pixels and rows of 20, a height of 200 leaves 180 pixels, enough to
        // show all five rows without scrolling. The drop and paint tests compute their positions
        // from this size.
        list_.setSize(300, 200);
        for (const auto& [id, name] : std::vector<std::pair<int, std::wstring>>{
                 {101, L"item10"}, {102, L"Item9"}, {205, L"alpha"}, {203, L"beta"}, {310, L"item2"}}) {
            // A new item starts with one reference, which belongs to items_ until TearDown. The
            // names mix upper and lower case and end in numbers of different lengths, so that
            // sorting tells "item2", "Item9", "item10" from a plain character order. The hundreds
            // of the id are the group: 101 and 102 are in group 1, 205 and 203 in group 2, 310 in
            // group 3.
            CountingItem* item = new CountingItem(kListKind, id, name);
            items_.push_back(item);
        }
    }

    void TearDown() override
    {
        // The list gives its references back before the fixture releases its own, so the last
        // release of each item happens here and not when list_ is destroyed later.
        list_.Clear();
        for (CountingItem* item : items_)
            item->Release();
    }

    // Adds in the order of items_, so an unsorted list shows rows 101, 102, 205, 203, 310. It must
    // run on a list that holds none of these items, because an id already listed makes AddItem
    // return false.
    void AddAll()
    {
        for (CountingItem* item : items_)
            ASSERT_TRUE(list_.AddItem(item));
    }

    std::vector<int> SelectedIds() const
    {
        std::vector<ZelItem*> selected;
        list_.GetSelectedItems(selected);
        return IdsOf(selected);
    }

    // The order of these members matters: display_ is constructed before scoped_, which refers to
    // it, and list_ comes last. Destruction runs the other way, so the list goes while its kind's
    // display still exists.
    ListTestDisplay display_;
    ScopedListDisplay scoped_{kListKind, display_};
    std::vector<CountingItem*> items_;
    VyItemsList list_{kListKind, 0, 2, nullptr};
};

TEST_F(ItemsListTest, EveryListedItemHoldsOneReference)
{
    CountingItem* item = items_[0];
    EXPECT_TRUE(list_.AddItem(item));
    // One reference from creation and one from the list.
    EXPECT_EQ(2, item->references);
    EXPECT_FALSE(list_.AddItem(item)) << "id already listed";
    EXPECT_EQ(2, item->references) << "no second reference";

    // The list tells items apart by id and not by pointer, so a second object with the id 101 is
    // refused and its count stays at the 1 it was created with.
    CountingItem* twin = new CountingItem(kListKind, item->GetId(), L"twin");
    EXPECT_FALSE(list_.AddItem(twin)) << "another item with the same id";
    EXPECT_EQ(1, twin->references);
    twin->Release();

    EXPECT_TRUE(list_.RemoveItemById(item->GetId()));
    EXPECT_EQ(1, item->references);
    EXPECT_FALSE(list_.RemoveItemById(item->GetId())) << "no longer listed";
    EXPECT_TRUE(list_.AddItem(item)) << "added again after removal";
    EXPECT_EQ(2, item->references);

    // The first item is already listed, so its AddItem returns false and changes nothing; the loop
    // adds the other four and the list ends with five rows.
    for (CountingItem* other : items_)
        list_.AddItem(other);
    EXPECT_EQ(5, list_.getNumRows());
    list_.RemoveItem(items_[1]);
    // Nothing has sorted the list, so the rest stays in the order of adding with 102 taken out.
    EXPECT_EQ((std::vector<int>{101, 205, 203, 310}), IdsOf(list_.GetItems()));
    list_.Clear();
    EXPECT_TRUE(list_.GetItems().empty());
    for (CountingItem* other : items_)
        EXPECT_EQ(1, other->references) << other->GetId();
}

TEST_F(ItemsListTest, ContainsAllAndAnyOfAnEmptyVectorAreFalse)
{
    AddAll();
    // An empty vector would make "all of them are listed" true by ordinary logic, as with
    // std::all_of. The list answers false instead, and callers can rely on true meaning that at
    // least one item is there.
    std::vector<ZelItem*> none;
    EXPECT_FALSE(list_.ContainsAll(none));
    EXPECT_FALSE(list_.ContainsAny(none));
    CountingItem* stranger = new CountingItem(kListKind, 999, L"x");
    std::vector<ZelItem*> mixed{items_[0], stranger};
    EXPECT_FALSE(list_.ContainsAll(mixed));
    EXPECT_TRUE(list_.ContainsAny(mixed));
    std::vector<ZelItem*> listed{items_[0], items_[4]};
    EXPECT_TRUE(list_.ContainsAll(listed));
    stranger->Release();
}

// One row of the filter table: the kind and type the list is made for, the kind and type of the
// item found, and whether the list takes it. The name becomes part of the test's name, so it must
// be unique and consist of letters, digits or underscores.
struct FoundCase
{
    const char* name;
    int listKind;
    int listType;
    int itemKind;
    int itemType;
    bool listed;
};

class ItemsListFoundTest : public ::testing::TestWithParam<FoundCase>
{
};

TEST_P(ItemsListFoundTest, QueryItemsOfTheListsKindAndTypeOnly)
{
    const FoundCase& row = GetParam();
    // The item is built from a row as a server would send it, with id 77 and the type in field 3,
    // so the test also covers reading the type from the row.
    const auto array = SimServerRow::ServerObject(row.itemKind, 77).Int(3, row.itemType).ToArray();
    ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false);
    ASSERT_NE(nullptr, item);
    {
        // The inner scope destroys the list while it may still hold the item. No Clear is called,
        // so the count of 1 afterwards shows that the destructor itself releases what is listed.
        VyItemsList list(row.listKind, row.listType, 0, nullptr);
        list.ItemFound(item);
        EXPECT_EQ(row.listed, list.ContainsId(77));
        // A refused item must not be retained either: the count is 2 when listed and stays 1
        // otherwise.
        EXPECT_EQ(row.listed ? 2 : 1, item->GetReferenceCount());
    }
    EXPECT_EQ(1, item->GetReferenceCount()) << "destruction releases";
    item->Release();
}

// The type matters for kind 4: type 7 is taken and type 8 refused by a list of type 7. For kind 6
// the item's own type is not consulted but counts as 0, so a list of type 3 refuses even an item
// whose row says 3.
INSTANTIATE_TEST_SUITE_P(Filter, ItemsListFoundTest,
                         ::testing::Values(FoundCase{"SameKind", 16, 0, 16, 0, true},
                                           FoundCase{"OtherKind", 16, 0, 6, 0, false},
                                           FoundCase{"FunctionObjectOfTheType", 4, 7, 4, 7, true},
                                           FoundCase{"FunctionObjectOfAnotherType", 4, 7, 4, 8, false},
                                           FoundCase{"OtherKindsCountAsTypeZero", 6, 3, 6, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsListTest, HeaderClickSortsAndKeepsTheSelectionById)
{
    AddAll();
    list_.SelectItemById(205);
    list_.SelectItemById(101);
    // 205 was selected first, but 101 is in row 0 and 205 in row 2, and the selection is reported
    // by row.
    EXPECT_EQ((std::vector<int>{101, 205}), SelectedIds());

    SortBy(list_, 1, true);
    // Names compare without regard to case and with numbers by value: alpha, beta, item2, Item9,
    // item10. By characters alone "item10" would come before "item2".
    EXPECT_EQ((std::vector<int>{205, 203, 310, 102, 101}), IdsOf(list_.GetItems()));
    EXPECT_EQ((std::vector<int>{205, 101}), SelectedIds()) << "same items, new rows";
    // The selected ids have moved from rows 2 and 0 to rows 0 and 4. Checking the table's own rows
    // makes sure that its highlight follows the items and not just the list's answer.
    EXPECT_TRUE(list_.GetTable()->isRowSelected(0));
    EXPECT_TRUE(list_.GetTable()->isRowSelected(4));
    EXPECT_EQ(0, list_.GetSortColumn());
    EXPECT_TRUE(list_.IsSortedForwards());

    SortBy(list_, 1, false);
    EXPECT_EQ((std::vector<int>{101, 102, 310, 203, 205}), IdsOf(list_.GetItems()));
    EXPECT_EQ((std::vector<int>{101, 205}), SelectedIds());
    EXPECT_FALSE(list_.IsSortedForwards());
}

TEST_F(ItemsListTest, FixedKeysIgnoreTheHeaderAndForbidReordering)
{
    AddAll();
    list_.SelectItemById(310);
    EXPECT_TRUE(list_.CanReorderSelection());
    // Keys are pairs of zero-based column and direction, the first one deciding before the next.
    // Group descending gives 310, then group 2, then group 1; inside a group the name ascending
    // puts alpha (205) before beta (203) and Item9 (102) before item10 (101).
    list_.SetFixedSortKeys({{1, false}, {0, true}});
    EXPECT_EQ((std::vector<int>{310, 205, 203, 102, 101}), IdsOf(list_.GetItems())) << "group down, then name";
    EXPECT_FALSE(list_.CanReorderSelection());

    // Ascending ids would give 101, 102, 203, 205, 310, so an unchanged order proves that the
    // click had no effect.
    SortBy(list_, 3, true);
    EXPECT_EQ((std::vector<int>{310, 205, 203, 102, 101}), IdsOf(list_.GetItems())) << "header ignored";
    EXPECT_EQ((std::vector<int>{310}), SelectedIds());
}

TEST_F(ItemsListTest, ComponentIdAndStatusKeyWhetherTheTabIsShownOrNot)
{
    VyItemsList functionObjects(4, 7, 2, nullptr);
    // The component ID carries the kind, the type and the third constructor argument in this
    // order. SetItemKind below has to rebuild it, because the status key ends with it.
    EXPECT_EQ("ZelItemsList(4)(7)(2)", functionObjects.getComponentID());

    juce::Component top;
    top.setComponentID("Main");
    juce::Component view;
    view.setComponentID("ZelItemsView");
    top.addAndMakeVisible(view);
    functionObjects.SetItemsView(&view);
    // The list has no parent yet. The key comes from the view it was told of: the IDs of the view
    // and its parents from the outside in, then the list's own, joined by slashes.
    const std::wstring hidden = functionObjects.GetStatusKey();
    EXPECT_EQ(L"Main/ZelItemsView/ZelItemsList(4)(7)(2)", hidden);
    juce::Component tabPage;
    tabPage.setComponentID("page");
    view.addAndMakeVisible(tabPage);
    tabPage.addAndMakeVisible(functionObjects);
    EXPECT_EQ(hidden, functionObjects.GetStatusKey()) << "shown in a tab: the walk still starts at the view";

    // Without a view the walk follows the list's real parents, so the tab page appears in the key.
    // A layout stored under one form of the key would not be found under the other, which is why
    // the view has to be set.
    functionObjects.SetItemsView(nullptr);
    EXPECT_EQ(L"Main/ZelItemsView/page/ZelItemsList(4)(7)(2)", functionObjects.GetStatusKey());
    tabPage.removeChildComponent(&functionObjects);

    functionObjects.SetItemKind(6);
    EXPECT_EQ("ZelItemsList(6)(7)(2)", functionObjects.getComponentID());
}

// Columns the kind gives no width start wide enough for their title and grow with the rows that
// come (icon, mark and text whole), up to a limit; the kind's widths and a width the user chose
// stay as they are.
TEST_F(ItemsListTest, ColumnsWithoutAWidthFitTheirTitleAndRows)
{
    display_.groupPrefix = "Group of pages ";
    display_.markColour = juce::Colour(0xffd04020);
    // The display counts columns from 0, so mark column 1 is header column 2, the one with the
    // group text that is measured below.
    display_.markColumn = 1;
    AddAll();
    juce::TableHeaderComponent& header = list_.GetTable()->getHeader();
    const int row = list_.GetTable()->getRowHeight();
    const juce::Font font = display_.GetCellFont(items_[0], 1);
    const int text = static_cast<int>(std::ceil(font.getStringWidthFloat("Group of pages 3")));
    EXPECT_EQ(header.getColumnWidth(1), 120) << "the kind's width";
    // The lower bound adds up what the cell has to show: a mark as wide as the row is high, the
    // gaps around it, and the text rounded up to whole pixels. A width cut to the text alone would
    // hide its end behind the mark.
    EXPECT_GE(header.getColumnWidth(2), row + 4 + 2 + text + 4) << "mark and text whole";
    EXPECT_LE(header.getColumnWidth(2), 320);
    EXPECT_GE(header.getColumnWidth(3), 60);

    // A width the user chose stays when longer rows come.
    header.setColumnWidth(2, 70);
    display_.groupPrefix = "A much longer group of pages ";
    CountingItem* late = new CountingItem(kListKind, 999, L"late");
    ASSERT_TRUE(list_.AddItem(late));
    // The list's reference alone keeps the item alive from here on, until Clear drops it.
    late->Release();
    EXPECT_EQ(header.getColumnWidth(2), 70);
    list_.Clear();
}

// Records the one selected item (id, 0 for none or several) of every selection notification.
class SelectionNotices : public VyItemsListListener
{
public:
    void SelectionChanged(ZelItem* item) override { ids.push_back(item != nullptr ? item->GetId() : 0); }
    std::vector<int> ids;
};

// A removal notice removes its items in one pass: the rest keep their order and their selection,
// the last selected row follows its item, and the listeners hear of it only when a selected item
// went.
TEST_F(ItemsListTest, ABatchRemovalKeepsTheOrderAndTheSelectionOfTheRest)
{
    struct Case
    {
        const char* what;
        std::vector<int> selected; // in selection order: the last is the table's last selected row
        std::vector<int> removed;
        int count;
        std::vector<int> listed;
        std::vector<int> selectedAfter;
        int lastSelected; // GetSelectedItem's id, 0 for none
        std::vector<int> notices;
    };
    // In the second case 102 was selected last and moves from row 1 to row 0 when 101 goes; a last
    // selected row kept by number would then point at 205. In the third case the id 999 is not
    // listed and does not count, and the notice carries 203 because one selected item is left. An
    // emptied selection gives a single notice with 0, even when all five rows go.
    const std::vector<Case> cases = {
        {"rows between the selected ones", {205, 310}, {102, 203}, 2, {101, 205, 310}, {205, 310}, 310, {}},
        {"a row before the last selected", {310, 102}, {101}, 1, {102, 205, 203, 310}, {102, 310}, 102, {}},
        {"one of two selected, an id not listed", {205, 203}, {205, 999}, 1, {101, 102, 203, 310}, {203}, 203, {203}},
        {"the only selected", {310}, {310}, 1, {101, 102, 205, 203}, {}, 0, {0}},
        {"every row", {101, 205}, {310, 203, 205, 102, 101}, 5, {}, {}, 0, {0}},
        {"nothing listed", {205}, {998, 999}, 0, {101, 102, 205, 203, 310}, {205}, 205, {}},
    };
    for (const Case& c : cases) {
        VyItemsList list(kListKind, 0, 2, nullptr);
        list.setSize(300, 200);
        for (CountingItem* item : items_)
            ASSERT_TRUE(list.AddItem(item));
        for (const int id : c.selected)
            ASSERT_TRUE(list.SelectItemById(id)) << c.what;
        // The listener is added after the selecting, so only notices caused by the removal are
        // recorded.
        SelectionNotices notices;
        list.AddListener(&notices);
        EXPECT_EQ(list.RemoveItemsById(c.removed), c.count) << c.what;
        EXPECT_EQ(IdsOf(list.GetItems()), c.listed) << c.what;
        std::vector<ZelItem*> selected;
        list.GetSelectedItems(selected);
        EXPECT_EQ(IdsOf(selected), c.selectedAfter) << c.what;
        ZelItem* last = list.GetSelectedItem();
        EXPECT_EQ(last != nullptr ? last->GetId() : 0, c.lastSelected) << c.what;
        EXPECT_EQ(notices.ids, c.notices) << c.what;
        EXPECT_EQ(list.GetTable()->getNumSelectedRows(), static_cast<int>(c.selectedAfter.size())) << c.what;
        // The listener is taken off before Clear so that emptying the list cannot reach it, and
        // because notices is declared after the list and is destroyed first.
        list.RemoveListener(&notices);
        list.Clear();
        for (CountingItem* item : items_)
            EXPECT_EQ(1, item->references) << c.what << ": " << item->GetId();
    }

    // Thumbnails go with their items in one pass too, the rest in order.
    AddAll();
    list_.SetDisplayMode(1);
    EXPECT_EQ(list_.RemoveItemsById({102, 310, 203}), 3);
    std::vector<int> shown;
    for (int i = 0; i < list_.GetThumbnailsPanel()->GetThumbnailCount(); ++i)
        shown.push_back(list_.GetThumbnailsPanel()->GetThumbnail(i)->GetItem()->GetId());
    EXPECT_EQ(shown, (std::vector<int>{101, 205}));
    EXPECT_EQ(IdsOf(list_.GetItems()), (std::vector<int>{101, 205}));
    // Items 0 and 2, the ids 101 and 205, are still shown and have three references: the
    // fixture's, the list's and the thumbnail's. The removed ones are back to the fixture's one.
    for (size_t i = 0; i < items_.size(); ++i)
        EXPECT_EQ(i == 0 || i == 2 ? 3 : 1, items_[i]->references) << items_[i]->GetId();
}

// Both views refresh the list after removing the items they were told of. The refresh keeps the
// rows as a fresh sort orders them without moving any (rows of equal keys and an unsorted list stay
// as they were), and the selection, its last row and the scroll position as the removal left them,
// with no selection notice; a refresh after an item changed in place sorts it into its new row.
TEST_F(ItemsListTest, ARefreshAfterARemovalKeepsTheRowsTheirSelectionAndTheScrollPosition)
{
    // Sixty items, more than a sort handles by insertion: names "file N" in an order unlike their
    // ids, groups (id / 100) of five to six items.
    std::vector<CountingItem*> many;
    // 37 and 60 have no common factor, so i * 37 % 60 takes each value from 0 to 59 once and no
    // two names are equal. Item 2, for example, has id 134 and the name "file 14". Equal keys
    // occur only in the group column.
    for (int i = 0; i < 60; ++i)
        many.push_back(new CountingItem(kListKind, 100 + i * 17, L"file " + std::to_wstring(i * 37 % 60)));
    // The key a column sorts by, as text. Orders are compared by these keys and not by ids,
    // because std::sort may put items of equal keys in any order. Only columns 1 and 2 are sorted
    // by here; others give an empty key.
    const auto keyOf = [](const ZelItem* item, int columnId) {
        if (columnId == 1)
            return item->GetName();
        return columnId == 2 ? std::to_wstring(item->GetId() / 100) : std::wstring();
    };
    struct Case
    {
        const char* what;
        int sortColumn; // header column id, 0 for none
        bool forwards;
        std::vector<int> selected; // in selection order: the last is the table's last selected row
        std::vector<int> removed;
        int lastSelected; // GetSelectedItem's id after the removal
        std::vector<int> notices;
    };
    // Only the second case removes a selected item, 117. Two others remain selected, so one notice
    // comes with 0 for several. In each case the item selected last survives, so its id is
    // expected after the removal.
    const std::vector<Case> cases = {
        {"by name", 1, true, {117, 967, 270}, {100, 151, 202, 253, 304, 355, 406, 1103}, 270, {}},
        {"by name backwards, a selected row removed", 1, false, {967, 117, 270}, {117, 508, 712}, 270, {0}},
        {"by group, ties kept", 2, true, {134, 661, 389}, {117, 185, 406, 423, 950}, 389, {}},
        {"unsorted", 0, true, {1086, 100, 525}, {168, 508, 899, 916}, 525, {}},
    };
    for (const Case& c : cases) {
        VyItemsList list(kListKind, 0, 2, nullptr);
        list.setSize(300, 200);
        for (CountingItem* item : many)
            ASSERT_TRUE(list.AddItem(item));
        if (c.sortColumn != 0)
            SortBy(list, c.sortColumn, c.forwards);
        for (const int id : c.selected)
            ASSERT_TRUE(list.SelectItemById(id)) << c.what;
        // Sixty rows of 20 pixels make 1200, of which 180 are visible. Position 300 is away from
        // both ends, and after the removals the remaining rows are still long enough for it, so a
        // jump to the top or to the selection would show.
        list.GetTable()->getViewport()->setViewPosition(0, 300);
        // The expected rows and selection are taken from the list before the removal by leaving
        // out the removed ids. This way the order of equal groups is the one the list had, not one
        // that a second sort would produce.
        std::vector<int> rowsAfter;
        for (ZelItem* item : list.GetItems())
            if (std::find(c.removed.begin(), c.removed.end(), item->GetId()) == c.removed.end())
                rowsAfter.push_back(item->GetId());
        std::vector<int> selectedAfter;
        for (const int id : SelectedIdsOf(list))
            if (std::find(c.removed.begin(), c.removed.end(), id) == c.removed.end())
                selectedAfter.push_back(id);
        SelectionNotices notices;
        list.AddListener(&notices);

        ASSERT_EQ(list.RemoveItemsById(c.removed), static_cast<int>(c.removed.size())) << c.what;
        // Read after the removal and before the refresh: the removal may set the position, the
        // refresh must leave it.
        const int scrolled = list.GetTable()->getViewport()->getViewPositionY();
        // The number of comparisons shows whether the refresh sorted again. After removals alone
        // the remaining rows are still in order, so it must not compare at all; this also keeps
        // rows of equal groups from changing places.
        const int comparedBefore = display_.compareCalls;
        list.RefreshView();
        if (c.sortColumn != 0)
            EXPECT_EQ(display_.compareCalls, comparedBefore) << c.what << ": rows sorted since nothing but removals";

        EXPECT_EQ(IdsOf(list.GetItems()), rowsAfter) << c.what;
        if (c.sortColumn != 0) {
            ZelItemSorter sorter;
            sorter.SetSortKey(c.sortColumn - 1, c.forwards);
            // A copy sorted independently with the list's own kind of sorter is the reference. Its
            // column is one less than the header's id.
            std::vector<ZelItem*> fresh = list.GetItems();
            std::sort(fresh.begin(), fresh.end(), sorter);
            std::vector<std::wstring> keys, freshKeys;
            for (size_t i = 0; i < fresh.size(); ++i) {
                keys.push_back(keyOf(list.GetItems()[i], c.sortColumn));
                freshKeys.push_back(keyOf(fresh[i], c.sortColumn));
            }
            EXPECT_EQ(keys, freshKeys) << c.what;
        }
        EXPECT_EQ(SelectedIdsOf(list), selectedAfter) << c.what;
        ASSERT_NE(list.GetSelectedItem(), nullptr) << c.what;
        EXPECT_EQ(list.GetSelectedItem()->GetId(), c.lastSelected) << c.what;
        EXPECT_EQ(list.GetTable()->getViewport()->getViewPositionY(), scrolled) << c.what;
        EXPECT_EQ(notices.ids, c.notices) << c.what;

        // An item renamed in place: the next refresh sorts it into its row, the selection with it.
        if (c.sortColumn == 1) {
            // "file 99" is higher than the other names, which end at 59, so item 134 must become
            // the last row forwards and the first row backwards. The refresh has to notice the
            // change by itself, since the list's rows have not been added to or removed from since
            // the last one.
            many[2]->Rename(L"file 99");
            list.RefreshView();
            ZelItemSorter sorter;
            sorter.SetSortKey(0, c.forwards);
            std::vector<ZelItem*> fresh = list.GetItems();
            std::sort(fresh.begin(), fresh.end(), sorter);
            EXPECT_EQ(IdsOf(list.GetItems()), IdsOf(fresh)) << c.what;
            EXPECT_EQ(list.GetItems()[c.forwards ? fresh.size() - 1 : 0]->GetId(), 134) << c.what;
            std::vector<int> selectedNow = SelectedIdsOf(list);
            // Both sides are sorted because only the set of selected items matters here; their
            // rows may have changed.
            std::sort(selectedNow.begin(), selectedNow.end());
            std::sort(selectedAfter.begin(), selectedAfter.end());
            EXPECT_EQ(selectedNow, selectedAfter) << c.what;
            // Gives item 2 its first name back (2 * 37 % 60 = 14), since the items are shared by
            // the cases that follow.
            many[2]->Rename(L"file 14");
        }
        list.RemoveListener(&notices);
        list.Clear();
    }
    for (CountingItem* item : many) {
        EXPECT_EQ(1, item->references) << item->GetId();
        item->Release();
    }
}

// Many rows: the columns fit the rows measured, the first ones and a spread of the rest that ends
// with the last row; a wider text between the measured rows does not widen them, the same text
// among the first rows does.
TEST_F(ItemsListTest, ColumnsFitASampleOfManyRows)
{
    display_.groupPrefix = "Group ";
    const juce::Font font = display_.GetCellFont(items_[0], 1);
    // Builds a list of 2000 rows with one wide text at the given row and returns the width its
    // group column ends up with. Each call makes its own items and list, so a width found in one
    // call cannot carry over to the next.
    const auto fittedWidth = [&](size_t wideAt) {
        VyItemsList list(kListKind, 0, 2, nullptr);
        list.setSize(300, 200);
        std::vector<CountingItem*> many;
        for (int i = 0; i < 2000; ++i)
            many.push_back(new CountingItem(kListKind, 1000 + i, L"row"));
        // Groups "Group 10" to "Group 29", the last row's "Group 3000", one row's "Group 500000".
        many.back()->Release();
        many.back() = new CountingItem(kListKind, 300000, L"row");
        many[wideAt]->Release();
        many[wideAt] = new CountingItem(kListKind, 50000000, L"row");
        // In a batch the view takes all rows together, so the rows to measure are chosen from the
        // full 2000. Added one at a time, the wide row would be the last one at the moment of its
        // adding.
        list.BeginAddingItems();
        for (CountingItem* item : many)
            list.AddItem(item);
        list.EndAddingItems();
        const int width = list.GetTable()->getHeader().getColumnWidth(2);
        list.Clear();
        for (CountingItem* item : many)
            item->Release();
        return width;
    };
    // The width a cell without a mark needs: the text rounded up, plus 8 pixels of margin.
    const auto cell = [&](const char* text) { return static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + 8; };
    // If the measured text were no wider than the default 60, the expected widths would come out
    // right without any fitting, and the test would prove nothing.
    ASSERT_GT(cell("Group 3000"), 60) << "wider than the title's width";
    EXPECT_EQ(fittedWidth(1000), cell("Group 3000")) << "row 1000 is not measured, the last row is";
    EXPECT_EQ(fittedWidth(50), cell("Group 500000")) << "the first rows are measured";
}

// A query's rows arrive in a batch of additions: the list answers for them at once, and the view
// (rows, fitted widths) takes them all when the outermost batch ends, or before items are sorted,
// selected or removed.
TEST_F(ItemsListTest, ABatchOfAdditionsReachesTheViewWhenTheOutermostBatchEnds)
{
    display_.groupPrefix = "A much longer group of pages ";
    juce::TableHeaderComponent& header = list_.GetTable()->getHeader();
    const int before = header.getColumnWidth(2);
    // Batches nest: each Begin needs its End, and only the End that matches the first Begin brings
    // the view up to date.
    list_.BeginAddingItems();
    list_.BeginAddingItems();
    AddAll();
    // The check for duplicate ids cannot wait for the view, or a query returning an item twice
    // would list it twice.
    EXPECT_FALSE(list_.AddItem(items_[0])) << "an id added in the batch is listed";
    EXPECT_TRUE(list_.ContainsAll({items_.begin(), items_.end()}));
    EXPECT_EQ(header.getColumnWidth(2), before) << "the view waits for the batch";
    list_.EndAddingItems();
    EXPECT_EQ(header.getColumnWidth(2), before) << "only the inner batch ended";
    list_.EndAddingItems();
    EXPECT_GT(header.getColumnWidth(2), before) << "the rows' texts fit";
    const juce::TableListBox& table = *list_.GetTable();
    // The point is 5 pixels into row 4: 20 for the header, 80 for four rows, then 5. A table that
    // had not been told of the new rows would find no row there.
    EXPECT_EQ(table.getRowContainingPosition(5, table.getHeaderHeight() + 4 * table.getRowHeight() + 5), 4)
        << "the fifth row is in the table";

    // Selecting inside a batch shows the added rows first, so the new item's row can be selected.
    list_.BeginAddingItems();
    CountingItem* late = new CountingItem(kListKind, 999, L"late");
    ASSERT_TRUE(list_.AddItem(late));
    late->Release();
    // Selecting works on table rows, and the row of 999 exists only once the pending additions
    // have been shown. The selection therefore brings the view up to date although the batch is
    // still open.
    EXPECT_TRUE(list_.SelectItemById(999));
    EXPECT_EQ(list_.GetSelectedItem(), late);
    list_.EndAddingItems();
    EXPECT_EQ(list_.GetItems().size(), 6u);
    list_.Clear();
}

// The icons are drawn in the text colour of the list's theme, not in a fixed one: on a dark list
// they are light.
TEST_F(ItemsListTest, IconsTakeTheThemesTextColour)
{
    // The display keeps the text colour of the default theme while the list itself gets a light
    // one, so an icon drawn with the wrong one of the two shows up as dark pixels.
    display_.textColour = juce::LookAndFeel::getDefaultLookAndFeel().findColour(ZelLookAndFeel::DefaultTextColourId);
    const juce::Colour light(0xffe8e8e8), dark(0xff303030);
    list_.setColour(ZelLookAndFeel::DefaultTextColourId, light);
    list_.setColour(ZelLookAndFeel::OddRowColourId, dark);
    list_.setColour(ZelLookAndFeel::EvenRowColourId, dark);
    AddAll();
    list_.setSize(400, 200);
    const juce::Image image = RenderComponent(list_);
    const int top = list_.GetTable()->getHeaderHeight();
    const int row = list_.GetTable()->getRowHeight();
    int lightPixels = 0, otherInk = 0;
    // Covers the icon's square in the first row, two pixels inside its edges: x 2 to 17 and y 22
    // to 37. The first column starts with the icon, so no text lies in it.
    for (int y = top + 2; y < top + row - 2; ++y)
        for (int x = 2; x < row - 2; ++x) {
            const juce::Colour pixel = image.getPixelAt(x, y);
            // Only fully covered pixels have exactly the text colour. The smoothed edges of the
            // icon are mixtures of light and dark, which are neither equal to the light colour nor
            // darker than the row, and so are not counted.
            if (pixel == light)
                ++lightPixels;
            else if (pixel.getBrightness() < dark.getBrightness())
                ++otherInk;
        }
    EXPECT_GT(lightPixels, 10) << "the icon of the first row is in the theme's text colour";
    EXPECT_EQ(otherInk, 0) << "nothing darker than the row is drawn there";
}

TEST_F(ItemsListTest, LayoutSurvivesSaveAndRestoreOnANewList)
{
    AddAll();
    juce::TableHeaderComponent& header = list_.GetTable()->getHeader();
    EXPECT_EQ(120, header.getColumnWidth(1)) << "the display's width";
    EXPECT_EQ(60, header.getColumnWidth(2)) << "the default width";
    // Changes the order, a width, the visibility and the sorting, so that each part of the layout
    // differs from what a new list starts with and a part lost in saving is noticed.
    header.moveColumn(3, 0);
    header.setColumnWidth(2, 90);
    header.setColumnVisible(1, false);
    SortBy(list_, 3, false);
    const std::wstring saved = list_.SaveStatus();
    EXPECT_EQ(0u, saved.find(L"<ITEMLISTLAYOUT><TABLELAYOUT")) << juce::String(saved.c_str());
    EXPECT_EQ(std::wstring::npos, saved.find(L'\n'));

    TestTemporaryHome home;
    const std::filesystem::path file = home.Path() / "layout.xml";
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before the next line starts xmllint. That program has to be installed where the tests
    // run; a missing one gives a result other than 0.
    std::ofstream(file) << juce::String(saved.c_str()).toStdString();
    EXPECT_EQ(0, std::system(("xmllint --noout " + file.string()).c_str()));

    VyItemsList restored(kListKind, 0, 2, nullptr);
    restored.setSize(300, 200);
    for (CountingItem* item : items_)
        restored.AddItem(item);
    restored.RestoreStatus(saved);
    // The restored sort column reaches the list through the header's asynchronous notification, so
    // the rows are in their new order only after messages have been handled.
    PumpMessages(30);
    const juce::TableHeaderComponent& copy = restored.GetTable()->getHeader();
    EXPECT_EQ(header.toString(), copy.toString());
    EXPECT_EQ(3, copy.getColumnIdOfIndex(0, false));
    EXPECT_EQ(90, copy.getColumnWidth(2));
    EXPECT_FALSE(copy.isColumnVisible(1));
    EXPECT_EQ(2, restored.GetSortColumn());
    EXPECT_EQ((std::vector<int>{310, 205, 203, 102, 101}), IdsOf(restored.GetItems())) << "id descending";

    // Text that is no XML, another root element, a root without a table layout and an empty string
    // must leave the present layout as it is, not reset it to the default.
    for (const std::wstring& ignored : {std::wstring(L"garbage <"), std::wstring(L"<OTHER><TABLELAYOUT/></OTHER>"),
                                        std::wstring(L"<ITEMLISTLAYOUT/>"), std::wstring()}) {
        restored.RestoreStatus(ignored);
        EXPECT_EQ(header.toString(), copy.toString()) << juce::String(ignored.c_str());
    }

    juce::XmlElement parent("ASSETPANEL");
    list_.SaveLayoutInto(parent);
    // This list has no items: a layout belongs to the header and can be restored before the first
    // query.
    VyItemsList fromParent(kListKind, 0, 2, nullptr);
    fromParent.RestoreLayoutFrom(parent);
    EXPECT_EQ(header.toString(), fromParent.GetTable()->getHeader().toString());

    // Thumbnails have no header to describe, so the saved element is empty. As shown above,
    // restoring such an element changes nothing.
    list_.SetDisplayMode(1);
    EXPECT_EQ(L"<ITEMLISTLAYOUT/>", list_.SaveStatus());
}

// A drop position in the list's coordinates and the neighbours expected for it. With between set
// the position means a gap between rows, otherwise the row under the mouse.
struct DropCase
{
    const char* name;
    bool between;
    int items;
    int x;
    int y;
    bool found;
    int beforeId;  // 0: none
    int afterId;
};

// Takes the fixture's list and items and adds the parameter through WithParamInterface, since
// ItemsListTest itself is already a test fixture without parameters.
class ItemsListDropTest : public ItemsListTest, public ::testing::WithParamInterface<DropCase>
{
};

// Header and rows are 20 pixels high: row r spans y 20 + 20 r to 40 + 20 r in the list.
TEST_P(ItemsListDropTest, NeighboursOfTheDropPosition)
{
    const DropCase& row = GetParam();
    for (int i = 0; i < row.items; ++i)
        list_.AddItem(items_[static_cast<size_t>(i)]);
    list_.SetDropMarker(true, row.between);
    // Both pointers start with an item, so a call that leaves them untouched fails where none is
    // expected. The list has to set them to null itself, also when it returns false.
    ZelItem* before = items_[0];
    ZelItem* after = items_[0];
    EXPECT_EQ(row.found, list_.GetDropNeighbours(row.x, row.y, before, after));
    EXPECT_EQ(row.beforeId, before != nullptr ? before->GetId() : 0);
    EXPECT_EQ(row.afterId, after != nullptr ? after->GetId() : 0);
}

// For y 62 the position is 42 below the header, 2 into row 2, so the nearest gap is the one above
// that row: 102 before it, 205 after it. For y 125 the five rows have ended at 120, which gives
// gap 5 behind 310. An empty list still accepts a drop, with no neighbours, whereas x 300 is the
// first position outside a list 300 wide.
INSTANTIATE_TEST_SUITE_P(
    Positions, ItemsListDropTest,
    ::testing::Values(DropCase{"GapInTheMiddle", true, 5, 50, 62, true, 102, 205},
                      DropCase{"GapZero", true, 5, 50, 24, true, 0, 101},
                      DropCase{"GapAfterTheLastRow", true, 5, 50, 125, true, 310, 0},
                      DropCase{"FarBelowTheRowsIsTheLastGap", true, 5, 50, 190, true, 310, 0},
                      DropCase{"RowUnderTheMouse", false, 5, 50, 65, true, 102, 205},
                      DropCase{"RowModeBelowTheLastRow", false, 5, 50, 150, false, 0, 0},
                      DropCase{"EmptyList", true, 0, 50, 60, true, 0, 0},
                      DropCase{"LeftOfTheTable", true, 5, -3, 62, false, 0, 0},
                      DropCase{"RightOfTheTable", true, 5, 300, 62, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsListTest, DropMarkerFollowsTheGapAndGoesWithTheDrops)
{
    AddAll();
    list_.SetDropMarker(true, true);
    list_.ShowDropMarker(2, list_.GetTable()->getRowPosition(2, true));
    ASSERT_NE(nullptr, list_.GetDropMarker());
    EXPECT_EQ(list_.GetTable(), list_.GetDropMarker()->getParentComponent());
    EXPECT_EQ(2, list_.GetDropMarker()->row);
    EXPECT_TRUE(list_.GetDropMarker()->insertBetween);
    // Both start as true so that the false expected below must come from the marker. A marker that
    // took the mouse would come between the pointer and the rows under it.
    bool self = true;
    bool children = true;
    list_.GetDropMarker()->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self || children) << "clicks go through";
    EXPECT_TRUE(list_.GetDropMarker()->isAlwaysOnTop());
    list_.SetDropMarker(false, true);
    EXPECT_EQ(nullptr, list_.GetDropMarker());
}

TEST_F(ItemsListTest, RefreshFromThreeThreadsRefreshesOnce)
{
    AddAll();
    SortBy(list_, 1, true);
    // An item changed in place before each refresh: the refresh compares the rows again.
    items_[0]->Rename(items_[0]->GetName());
    display_.compareCalls = 0;
    list_.RefreshView();
    const int oneRefresh = display_.compareCalls;
    ASSERT_GT(oneRefresh, 0);

    // The first refresh has used up the change, so it is made again. Both refreshes then start
    // from the same order and must need the same number of comparisons.
    items_[0]->Rename(items_[0]->GetName());
    display_.compareCalls = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([this] { list_.RefreshView(); });
    for (std::thread& thread : threads)
        thread.join();
    // The test runs on the message thread and has not handled messages since the threads ended, so
    // the one update they share is still waiting.
    EXPECT_EQ(0, display_.compareCalls) << "nothing happens on the calling threads";
    EXPECT_TRUE(list_.isUpdatePending());
    PumpUntil([this] { return !list_.isUpdatePending(); }, 2000);
    // Gives a second refresh, had one been queued, the time to run; it would double the count.
    PumpMessages(50);
    EXPECT_EQ(oneRefresh, display_.compareCalls) << "one refresh on the message thread";
}

TEST_F(ItemsListTest, ModeSwitchesRebuildTheViewAndPreviewOnClickStaysOff)
{
    AddAll();
    list_.SetPreviewOnClick(true);
    // Mode 1 replaces the table with a thumbnails panel, so pointers obtained from GetTable before
    // the switch must not be used after it. The same holds for the panel when mode 0 comes back.
    list_.SetDisplayMode(1);
    ASSERT_NE(nullptr, list_.GetThumbnailsPanel());
    EXPECT_EQ(nullptr, list_.GetTable());
    EXPECT_EQ(list_.GetThumbnailsPanel(), list_.GetView());
    EXPECT_EQ(5, list_.GetThumbnailsPanel()->GetThumbnailCount());
    EXPECT_FALSE(list_.GetPreviewOnClick());
    EXPECT_EQ(list_.getLocalBounds(), list_.GetThumbnailsPanel()->getBounds());

    list_.SelectItemById(203);
    EXPECT_EQ((std::vector<int>{203}), SelectedIds());
    EXPECT_FALSE(list_.SelectItemById(0)) << "id 0 does nothing in thumbnails mode";
    EXPECT_TRUE(list_.RemoveItemById(203));
    EXPECT_EQ(4, list_.GetThumbnailsPanel()->GetThumbnailCount()) << "the thumbnail goes with the item";
    EXPECT_EQ(1, items_[3]->references);

    list_.SetDisplayMode(0);
    ASSERT_NE(nullptr, list_.GetTable());
    EXPECT_EQ(nullptr, list_.GetThumbnailsPanel());
    EXPECT_EQ(3, list_.GetTable()->getHeader().getNumColumns(false));
    EXPECT_FALSE(list_.GetPreviewOnClick()) << "the table does not turn it back on";
    // Item 3, id 203, was removed in thumbnails mode. The others are down from three references to
    // two, the fixture's and the list's, because the panel is gone.
    for (size_t i = 0; i < items_.size(); ++i)
        EXPECT_EQ(i == 3 ? 1 : 2, items_[i]->references) << "thumbnails gave their references back";
}

TEST_F(ItemsListTest, AKindWithoutADisplayHasNoColumnsAndNoOrder)
{
    VyItemsList plain(18, 0, 0, nullptr);
    EXPECT_EQ(0, plain.GetTable()->getHeader().getNumColumns(false));
    std::vector<ZelItem*> unshown;
    // The names run against the order of adding: 5, 3, 9, 1 become n5, n7, n1, n9. Sorting by name
    // would put 9 first, so the order kept below shows that without a display no key tells the
    // items apart.
    for (const int id : {5, 3, 9, 1})
        unshown.push_back(new CountingItem(18, id, L"n" + std::to_wstring(10 - id)));
    for (ZelItem* item : unshown)
        plain.AddItem(item);
    plain.SetFixedSortKeys({{0, true}});
    EXPECT_EQ((std::vector<int>{5, 3, 9, 1}), IdsOf(plain.GetItems())) << "all compare equal";
    EXPECT_FALSE(plain.CanReorderSelection());
    plain.Clear();
    ZelItem::ReleaseAll(unshown);
}

// Records what the current selection tells its listeners.
class SelectionRecorder : public ZelCurrentSelectionListener
{
public:
    void CurrentSelectionChanged(const std::vector<ZelItem*>& items) override { changes.push_back(IdsOf(items)); }
    void CurrentSelectionItemClicked(ZelItem* item, int modifierFlags) override
    {
        clicks.emplace_back(item != nullptr ? item->GetId() : 0, modifierFlags);
    }

    std::vector<std::vector<int>> changes;
    std::vector<std::pair<int, int>> clicks;
};

TEST_F(ItemsListTest, ListPublishesItsSelectionAndClicksToTheCurrentSelection)
{
    // The current selection is one object for the whole process. What a test adds to it, listener
    // and items alike, has to be taken out at the end, or it would reach into the tests that
    // follow.
    ZelCurrentSelection& current = ZelCurrentSelection::GetInstance();
    SelectionRecorder recorder;
    current.AddListener(&recorder);
    {
        // The inner scope ends the published list before the listener is removed and the
        // references are counted.
        VyItemsList published(kListKind, 0, 0, &current);
        published.setSize(300, 200);
        for (CountingItem* item : items_)
            published.AddItem(item);
        published.SelectItemById(205);
        EXPECT_EQ((std::vector<int>{205}), IdsOf(current.GetSelection()));
        published.SelectItemById(101);
        EXPECT_EQ((std::vector<int>{101, 205}), IdsOf(current.GetSelection())) << "rows ascending";

        const juce::ModifierKeys mods(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
        // Row 2 of the unsorted list is 205. The click is reported with the raw modifier flags,
        // mouse button included, so listeners can tell a shift click from a plain one.
        published.cellClicked(2, 1, ClickOn(*published.GetTable(), mods));
        ASSERT_FALSE(recorder.clicks.empty());
        EXPECT_EQ(std::make_pair(205, mods.getRawFlags()), recorder.clicks.back());
        const size_t clicks = recorder.clicks.size();
        published.cellClicked(9, 1, ClickOn(*published.GetTable(), mods));
        EXPECT_EQ(clicks, recorder.clicks.size()) << "a row beyond the items tells nothing";

        current.SetLocked(true);
        // In the table, id 0 clears the list's own selection. The lock keeps this from the current
        // selection, and the later {310} without 101 and 205 shows that the list itself did clear
        // it.
        published.SelectItemById(0);
        EXPECT_EQ((std::vector<int>{101, 205}), IdsOf(current.GetSelection())) << "locked";
        current.SetLocked(false);
        published.SelectItemById(310);
        EXPECT_EQ((std::vector<int>{310}), IdsOf(current.GetSelection()));

        VyItemsList silent(kListKind, 0, 0, nullptr);
        for (CountingItem* item : items_)
            silent.AddItem(item);
        silent.SelectItemById(102);
        EXPECT_EQ((std::vector<int>{310}), IdsOf(current.GetSelection())) << "a list without it publishes nothing";
    }
    EXPECT_FALSE(recorder.changes.empty());
    current.RemoveListener(&recorder);
    current.Clear();
    for (CountingItem* item : items_)
        EXPECT_EQ(1, item->references) << item->GetId();
}

TEST_F(ItemsListTest, ADropHandsTheSelectionAndTheNeighboursToTheDisplay)
{
    AddAll();
    // The same position as in the drop table: gap 2, with 102 before and 205 after it.
    const juce::DragAndDropTarget::SourceDetails details({}, nullptr, {50, 62});
    list_.SetDropMarker(true, true);
    list_.itemDropped(details);
    EXPECT_EQ(0, display_.dropCalls) << "no current selection: the drop ends";

    ZelCurrentSelection& current = ZelCurrentSelection::GetInstance();
    // What is dropped comes from the current selection, not from the drag's description, which is
    // empty here. The target's own rows need not be selected.
    current.SetSelection({items_[4]});
    VyItemsList target(kListKind, 0, 0, &current);
    target.setSize(300, 200);
    for (CountingItem* item : items_)
        target.AddItem(item);
    target.SetDropMarker(true, true);
    target.itemDragMove(details);
    ASSERT_NE(nullptr, target.GetDropMarker());
    EXPECT_EQ(2, target.GetDropMarker()->row);
    target.itemDropped(details);
    EXPECT_EQ(nullptr, target.GetDropMarker());
    EXPECT_EQ(1, display_.dropCalls);
    EXPECT_EQ((std::vector<int>{310}), IdsOf(display_.droppedItems));
    EXPECT_EQ(items_[1], display_.droppedBefore);
    EXPECT_EQ(items_[2], display_.droppedAfter);

    // A drop also ends the accepting of drops, so whoever wants another one has to call
    // SetDropMarker again first.
    target.itemDragMove(details);
    EXPECT_EQ(nullptr, target.GetDropMarker()) << "drops are no longer accepted";
    target.Clear();
    current.Clear();
    EXPECT_EQ(2, items_[4]->references) << "the fixture's list's reference only";
}

TEST_F(ItemsListTest, ThumbnailClicksPublishTheSelectionAndTheClick)
{
    ZelCurrentSelection& current = ZelCurrentSelection::GetInstance();
    SelectionRecorder recorder;
    current.AddListener(&recorder);
    {
        VyItemsList grid(kListKind, 0, 0, &current);
        grid.setSize(300, 200);
        for (CountingItem* item : items_)
            grid.AddItem(item);
        grid.SetDisplayMode(1);
        ZelThumbnailsPanel* panel = grid.GetThumbnailsPanel();
        ASSERT_NE(nullptr, panel);
        const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);
        // A plain click selects thumbnail 1 alone, and the ctrl click adds thumbnail 3. Each click
        // is reported once, after which the last clicked one counts as the selected item.
        panel->ViewCompClicked(*panel->GetThumbnail(1), ClickOn(*panel->GetThumbnail(1), juce::ModifierKeys::leftButtonModifier));
        panel->ViewCompClicked(*panel->GetThumbnail(3), ClickOn(*panel->GetThumbnail(3), ctrl));
        EXPECT_EQ((std::vector<int>{102, 203}), IdsOf(current.GetSelection())) << "panel order";
        ASSERT_EQ(2u, recorder.clicks.size());
        EXPECT_EQ(std::make_pair(203, ctrl.getRawFlags()), recorder.clicks.back());
        EXPECT_EQ(items_[3], grid.GetSelectedItem()) << "the last clicked thumbnail";
    }
    current.RemoveListener(&recorder);
    current.Clear();
}

TEST_F(ItemsListTest, RightClickAsksTheDisplayForTheMenuOfTheSelection)
{
    AddAll();
    list_.SetPreviewOnClick(true);
    list_.SelectItemById(102);
    list_.SelectItemById(203);
    // Row 1 is part of the selection, so the right click keeps both items and the menu is for the
    // two of them. Preview on click is on, yet a right click must not open the preview.
    list_.cellClicked(1, 1, ClickOn(*list_.GetTable(), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ(1, display_.menuCalls);
    EXPECT_EQ((std::vector<int>{102, 203}), IdsOf(display_.menuItems));
    EXPECT_FALSE(list_.IsPreviewShown());
}

// A refresh while the display's menu or its drop questions run (modal loops) drops the list's and
// the selection's references: the items the display works with stay alive until it returns.
TEST_F(ItemsListTest, ItemsHandedToTheDisplayOutliveARefreshDuringItsModalLoops)
{
    AddAll();
    list_.SelectItemById(102);
    display_.menuWithModalService = true;
    ScriptedModalService modal;
    int referencesDuringMenu = 0;
    // The answer runs while the display's menu is open, as a refresh arriving in its modal loop
    // would. It empties the list, so apart from the fixture only the menu's own reference can keep
    // item 102 alive, and its count is taken at that moment.
    modal.AnswerMenu([&](const juce::PopupMenu&) {
        list_.Clear();
        referencesDuringMenu = items_[1]->references;
        return 1045;
    });
    list_.cellClicked(1, 1, ClickOn(*list_.GetTable(), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ(1045, display_.chosenCommand);
    EXPECT_EQ(2, referencesDuringMenu) << "the fixture's and the menu's";
    EXPECT_EQ(1, items_[1]->references) << "released after the menu";

    ZelCurrentSelection& current = ZelCurrentSelection::GetInstance();
    current.SetSelection({items_[4]});
    VyItemsList target(kListKind, 0, 0, &current);
    target.setSize(300, 200);
    for (CountingItem* item : items_)
        target.AddItem(item);
    const juce::DragAndDropTarget::SourceDetails details({}, nullptr, {50, 62});
    target.SetDropMarker(true, true);
    target.itemDragMove(details);
    std::vector<int> referencesDuringDrop;
    // Empties both the target and the current selection in the middle of the drop. The moved item
    // 310 and the neighbours 102 and 205 then have two references each: the fixture's and the one
    // held for the length of the drop.
    display_.duringDrop = [&] {
        target.Clear();
        current.Clear();
        for (CountingItem* item : {items_[4], items_[1], items_[2]})
            referencesDuringDrop.push_back(item->references);
    };
    target.itemDropped(details);
    // The function refers to local variables of this test, while display_ lives on until the
    // fixture is destroyed.
    display_.duringDrop = nullptr;
    ASSERT_EQ(1, display_.dropCalls);
    EXPECT_EQ(items_[1], display_.droppedBefore);
    EXPECT_EQ(items_[2], display_.droppedAfter);
    EXPECT_EQ((std::vector<int>{2, 2, 2}), referencesDuringDrop) << "moved item and both neighbours kept";
    for (CountingItem* item : items_)
        EXPECT_EQ(1, item->references) << item->GetId();
}

// Painting: colours set on the list itself, rows rendered off screen.
class ItemsListPaintTest : public ItemsListTest
{
protected:
    static constexpr juce::uint32 kSelected = 0xff2060c0;
    static constexpr juce::uint32 kOdd = 0xffd0e0d0;
    static constexpr juce::uint32 kEven = 0xfff0f0f0;
    static constexpr juce::uint32 kBackground = 0xff303030;

    void SetUp() override
    {
        // The base SetUp creates the items and sizes the list; only then can AddAll below list
        // them.
        ItemsListTest::SetUp();
        list_.setColour(ZelLookAndFeel::SelectedRowColourId, juce::Colour(kSelected));
        list_.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(kOdd));
        list_.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(kEven));
        // The background is set on the table, since it is the table's background that shows
        // through the half-transparent selected row.
        list_.GetTable()->setColour(juce::ListBox::backgroundColourId, juce::Colour(kBackground));
        AddAll();
    }

    // The pixel at (x, y) of row r of the list's rendering.
    juce::Colour RowPixel(const juce::Image& image, int x, int row, int y = 10)
    {
        return image.getPixelAt(x, 20 + 20 * row + y);
    }

    // Allows a difference of 3 in each channel for the rounding in blending; alpha is not
    // compared.
    static bool Near(juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) <= 3 && std::abs(a.getGreen() - b.getGreen()) <= 3
               && std::abs(a.getBlue() - b.getBlue()) <= 3;
    }
};

TEST_F(ItemsListPaintTest, RowColoursAndTheUnfocusedSelection)
{
    list_.SelectItemById(203);
    const juce::Image image = RenderComponent(list_);
    // Columns 1 and 2 take 120 and 60 pixels, so x 230 is 50 into column 3, where only the row's
    // colour is painted.
    const int probeX = 120 + 60 + 50;  // column 3, right of its short text
    EXPECT_TRUE(Near(juce::Colour(kEven), RowPixel(image, probeX, 0))) << RowPixel(image, probeX, 0).toString();
    EXPECT_TRUE(Near(juce::Colour(kOdd), RowPixel(image, probeX, 1))) << RowPixel(image, probeX, 1).toString();
    // Without the focus the selection is painted at 60 percent over the table's background, not
    // over the odd or even colour. Red, for example, is 0.4 * 48 + 0.6 * 32, about 38, and blue
    // 0.4 * 48 + 0.6 * 192, about 134, well away from the full 192.
    const juce::Colour expected = juce::Colour(kBackground).overlaidWith(juce::Colour(kSelected).withMultipliedAlpha(0.6f));
    EXPECT_TRUE(Near(expected, RowPixel(image, probeX, 3))) << RowPixel(image, probeX, 3).toString();
    EXPECT_FALSE(Near(juce::Colour(kSelected), RowPixel(image, probeX, 3))) << "no focus: not the full colour";
}

TEST_F(ItemsListPaintTest, IconInTheFirstVisibleColumnOnlyAndTheMarkSquare)
{
    // Icons take the text colour of the list's theme.
    const juce::Colour text = list_.findColour(ZelLookAndFeel::DefaultTextColourId);
    // With the text switched off, a pixel in the text colour can only come from an icon.
    display_.showText = false;
    juce::Image image = RenderComponent(list_);
    // Looks for one pixel of exactly the text colour; the upper bounds are not part of the area.
    auto hasTextColourIn = [&text](const juce::Image& picture, int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (picture.getPixelAt(x, y) == text)
                    return true;
        return false;
    };
    // The icon square of row 0 is x 2 to 18 of the first column; the text starts after it.
    EXPECT_TRUE(hasTextColourIn(image, 2, 18, 22, 38)) << "icon in column 1";
    EXPECT_FALSE(hasTextColourIn(image, 120, 180, 22, 38)) << "no icon in column 2";

    list_.GetTable()->getHeader().setColumnVisible(1, false);
    image = RenderComponent(list_);
    EXPECT_TRUE(hasTextColourIn(image, 2, 18, 22, 38)) << "the icon moves to the first visible column";

    display_.markColour = juce::Colour(0xffe01010);
    image = RenderComponent(list_);
    // Column 2 is now first (x 0 to 60): icon 2..18, the mark at 22 + 2 = 24 .. 40.
    EXPECT_EQ(display_.markColour, image.getPixelAt(32, 30));
    display_.markColour = juce::Colour();
    image = RenderComponent(list_);
    EXPECT_NE(juce::Colour(0xffe01010), image.getPixelAt(32, 30)) << "transparent black: no mark";
}

} // namespace items_list_test
