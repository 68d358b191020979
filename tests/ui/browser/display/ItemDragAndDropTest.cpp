// Dragging items out of lists and reordering them inside: the drag descriptions, CanReorder of
// editorial items, function objects and pages, the acceptance of a reordering drag with its marker,
// and the content-sequence move against the simulated server.

#include "ui/browser/display/ItemDragAndDrop.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "host/framework/CPMUnknown.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/ZelItemObjFunc.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/browser/list/VyItemsList.h"

namespace item_drag_test {

using config_cache_test::RequestsFor;
using items_query_test::IdsOf;

// The request number under which the simulated server is given its answer and the sent requests
// are looked up.
constexpr int kModifyContentSequence = 60;

// (privilege, configuration unit, scope) the fake grants.
std::set<std::tuple<int, int, int>> grantedDragPrivileges;

// Grants are looked up in the global set at the time of each question, so a test can change them
// after the fake has been installed. Object privileges are always refused, so a display that asked
// for one of those would fail the accepted cases.
class DragPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit DragPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // All three numbers must match: with {1116, 2, 20} granted, asking for 1116 in unit 2 and
        // scope 21 is refused.
        return grantedDragPrivileges.count({privilegeId, configUnitId, scopeId}) > 0;
    }
};

// The reorderable kinds: their drag description, the column that holds the order and the privilege.
struct ReorderKind
{
    int kind;
    const char* description;
    // A zero-based column index; the table header's column ids are one higher, which SortListBy
    // takes into account.
    int orderColumn;
    int privilege;
};

const std::vector<ReorderKind> kReorderKinds{
    {6, "ei_VyItemsList", 10, 1116},
    {4, "objfunc_VyItemsList", 3, 1116},
    {5, "page_VyItemsList", 0, 35},
};

// The kinds keep the same facts in different elements: here the configuration unit is in 11, the
// privilege group in 7 and the sequence in 24, while function objects use 12, 9 and 20.
SimServerRow EiRow(int id, int ceId, int group, int sequence)
{
    return SimServerRow::ServerObject(6, id).Int(11, ceId).Int(7, group).Int(24, sequence);
}

SimServerRow ObjFuncRow(int id, int ceId, int group, int sequence)
{
    return SimServerRow::ServerObject(4, id).Int(12, ceId).Int(9, group).Int(20, sequence);
}

// Pages get no sequence, so RowOfKind drops that argument for kind 5.
SimServerRow PageRow(int id, int ceId, int group)
{
    return SimServerRow::ServerObject(5, id).Int(12, ceId).Int(5, group);
}

// A row of the kind with the configuration unit, the list privilege group and the sequence.
SimServerRow RowOfKind(int kind, int id, int ceId, int group, int sequence)
{
    if (kind == 6)
        return EiRow(id, ceId, group, sequence);
    if (kind == 4)
        return ObjFuncRow(id, ceId, group, sequence);
    if (kind == 5)
        return PageRow(id, ceId, group);
    return SimServerRow::ServerObject(kind, id);
}

// Sorts the list by the column (index), giving its header the columns up to it when the kind's
// display has fewer.
void SortListBy(VyItemsList& list, int column, bool forwards)
{
    // Column index 10 has header id 11, so ids 1 to 11 must exist before the header can sort by
    // it. Hidden columns are counted in the lookup too, otherwise one of them would be added a
    // second time under the same id.
    juce::TableHeaderComponent& header = list.GetTable()->getHeader();
    for (int id = 1; id <= column + 1; ++id) {
        if (header.getIndexOfColumnId(id, false) < 0)
            header.addColumn("c" + juce::String(id), id, 40);
    }
    header.setSortColumnId(column + 1, forwards);
}

std::vector<int> SelectedIds(const VyItemsList& list)
{
    std::vector<ZelItem*> selected;
    list.GetSelectedItems(selected);
    return IdsOf(selected);
}

class ItemDragTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        // The grants are global and outlive a single test, so they are emptied before each one; a
        // test starts with no privilege at all.
        ItemsQueryTest::SetUp();
        grantedDragPrivileges.clear();
        ASSERT_NE(nullptr, InstallWorkspaceFake<DragPrivileges>());
    }

    void TearDown() override
    {
        // The lists go first, while the base fixture they were built on is still in place.
        lists_.clear();
        ItemsQueryTest::TearDown();
    }

    // A 300 x 200 list of the kind, given the process-wide current selection, holding the items.
    VyItemsList& List(int kind, const std::vector<ZelItem*>& items)
    {
        // The lists are held through pointers, so a reference returned earlier stays valid when
        // the vector grows; the acceptance test uses two lists at once.
        lists_.push_back(std::make_unique<VyItemsList>(kind, 0, 0, &ZelCurrentSelection::GetInstance()));
        VyItemsList& list = *lists_.back();
        // Without a size, the drop position used by the tests would not fall on a row.
        list.setBounds(0, 0, 300, 200);
        for (ZelItem* item : items)
            list.AddItem(item);
        return list;
    }

    static void Select(VyItemsList& list, const std::vector<ZelItem*>& items)
    {
        // Starts from id 0, which none of the items has, to drop the former selection, then
        // selects one item after the other. Cases with two selected items rely on a later call
        // keeping the earlier ones.
        list.SelectItemById(0);
        for (ZelItem* item : items)
            list.SelectItemById(item->GetId());
    }

    std::vector<std::unique_ptr<VyItemsList>> lists_;
};

TEST_F(ItemDragTest, CanReorderAsksTheOrderColumnTheSelectionAndThePrivilegeOfTheKind)
{
    ZelItem* ei = CachedItem(EiRow(31, 2, 20, 1));
    ZelItem* ei2 = CachedItem(EiRow(32, 2, 20, 2));
    ZelItem* eiOtherGroup = CachedItem(EiRow(33, 2, 21, 3));
    ZelItem* object = CachedItem(ObjFuncRow(41, 3, 30, 1));
    ZelItem* object2 = CachedItem(ObjFuncRow(42, 3, 30, 2));
    ZelItem* objectOtherCe = CachedItem(ObjFuncRow(43, 9, 30, 3));
    // Unit 4 with group 40 has only the page privilege 35, so this function object must be refused
    // although its scope does hold a grant.
    ZelItem* objectPageScope = CachedItem(ObjFuncRow(44, 4, 40, 4));
    ZelItem* page = CachedItem(PageRow(51, 4, 40));
    ZelItem* page2 = CachedItem(PageRow(52, 4, 40));
    ZelItem* pageOtherGroup = CachedItem(PageRow(53, 4, 41));
    // Privilege 1116 in the scope of pageOtherGroup and 35 in that of objectPageScope: neither kind
    // may take the other's privilege.
    grantedDragPrivileges = {{1116, 2, 20}, {1116, 3, 30}, {35, 4, 40}, {1116, 4, 41}};

    struct Row
    {
        int kind;
        int sortColumn;
        std::vector<ZelItem*> selected;
        bool allowed;
    };
    // For kinds 6 and 4 exactly one item of the own kind may be selected. Pages may be several,
    // and the first one decides: page, page2, pageOtherGroup passes although the last lacks
    // privilege 35, while pageOtherGroup, page is refused. Where an item of another kind is
    // selected for kind 6 or 4, that item does have its 1116 grant, so the refusal comes from its
    // kind and not from the privilege.
    const std::vector<Row> rows{
        {6, 10, {ei}, true},
        {6, 10, {eiOtherGroup}, false},
        {6, 9, {ei}, false},
        {6, -1, {ei}, false},
        {6, 10, {ei, ei2}, false},
        {6, 10, {}, false},
        {6, 10, {object}, false},
        {4, 3, {object}, true},
        {4, 3, {objectOtherCe}, false},
        {4, 3, {objectPageScope}, false},
        {4, 10, {object}, false},
        {4, 3, {object, object2}, false},
        {4, 3, {ei}, false},
        {5, 0, {page}, true},
        {5, 0, {page, page2, pageOtherGroup}, true},
        {5, 0, {pageOtherGroup, page}, false},
        {5, 0, {}, false},
        {5, 1, {page}, false},
        {5, 0, {ei, page}, false},
    };
    for (const Row& row : rows) {
        const ZelItemDisplay* display = GetItemDisplay(row.kind);
        ASSERT_NE(nullptr, display);
        EXPECT_EQ(row.allowed, display->CanReorder(row.sortColumn, row.selected))
            << "kind " << row.kind << ", column " << row.sortColumn << ", selected "
            << ::testing::PrintToString(IdsOf(row.selected));
    }
}

// No privilege is granted here, so the description must not depend on one; whether the drag may
// reorder is decided later by the receiving list.
TEST_F(ItemDragTest, DragDescriptionNeedsTableModeAndASelectionAndForPagesAPageFirst)
{
    ZelItem* ei = CachedItem(EiRow(31, 2, 20, 1));
    ZelItem* object = CachedItem(ObjFuncRow(41, 3, 30, 1));
    ZelItem* object2 = CachedItem(ObjFuncRow(42, 3, 30, 2));
    ZelItem* page = CachedItem(PageRow(51, 4, 40));

    struct Row
    {
        int kind;
        std::vector<ZelItem*> listed;
        std::vector<ZelItem*> selected;
        int mode;
        juce::String description;
    };
    // The lists holding {ei, object} and {ei, page} show the difference between the kinds: a
    // function object list describes the drag whatever its first selected item is, while a page
    // list gives nothing when the first is no page. Kind 7 has no description at all.
    const std::vector<Row> rows{
        {6, {ei}, {ei}, 0, "ei_VyItemsList"},
        {6, {ei}, {}, 0, ""},
        {6, {ei}, {ei}, 1, ""},
        {4, {object, object2}, {object, object2}, 0, "objfunc_VyItemsList"},
        {4, {ei, object}, {ei, object}, 0, "objfunc_VyItemsList"},
        {4, {object}, {object}, 1, ""},
        {5, {page}, {page}, 0, "page_VyItemsList"},
        {5, {ei, page}, {ei, page}, 0, ""},
        {5, {page}, {page}, 1, ""},
        {5, {page}, {}, 0, ""},
        {7, {page}, {page}, 0, ""},
    };
    for (const Row& row : rows) {
        VyItemsList& list = List(row.kind, row.listed);
        list.SetDisplayMode(row.mode);
        Select(list, row.selected);
        // The row set passed in is empty, so the description has to come from the list's own
        // selection. An empty text means that the toolkit starts no drag.
        EXPECT_EQ(row.description, list.getDragSourceDescription({}).toString())
            << "kind " << row.kind << ", mode " << row.mode << ", selected "
            << ::testing::PrintToString(IdsOf(row.selected));
    }
}

// One way a reordering drag differs from the accepted one.
struct AcceptanceCase
{
    // The defaults describe the accepted drag, so the first row needs only a name. Each further
    // row spells out the fields up to the last one and changes a single condition.
    const char* name;
    bool ownDescription = true;
    enum class Source
    {
        OwnView,
        OtherList,
        None
    } source = Source::OwnView;
    int mode = 0;
    bool orderColumn = true;
    bool fixedKeys = false;
    bool granted = true;
    int selectedCount = 1;
    // For editorial items and function objects, for pages.
    bool accepted = true;
    // Differs from accepted in one row: two selected pages may be moved together, two items of the
    // other kinds may not.
    bool pageAccepted = true;
};

TEST_F(ItemDragTest, AReorderingDragIsAcceptedOnlyInsideItsOwnSortedListWithThePrivilege)
{
    using Source = AcceptanceCase::Source;
    const std::vector<AcceptanceCase> rows{
        {"accepted"},
        {"another kind's description", false, Source::OwnView, 0, true, false, true, 1, false, false},
        {"from another list", true, Source::OtherList, 0, true, false, true, 1, false, false},
        {"without a source component", true, Source::None, 0, true, false, true, 1, false, false},
        {"thumbnails", true, Source::OwnView, 1, true, false, true, 1, false, false},
        {"sorted by another column", true, Source::OwnView, 0, false, false, true, 1, false, false},
        {"fixed sort keys", true, Source::OwnView, 0, true, true, true, 1, false, false},
        {"without the privilege", true, Source::OwnView, 0, true, false, false, 1, false, false},
        {"two selected", true, Source::OwnView, 0, true, false, true, 2, false, true},
        {"none selected", true, Source::OwnView, 0, true, false, true, 0, false, false},
    };
    // Runs on through all kinds and cases, starting with id 101, so no case gets an item cached by
    // an earlier one.
    int nextId = 100;
    for (std::size_t k = 0; k < kReorderKinds.size(); ++k) {
        const ReorderKind& kind = kReorderKinds[k];
        // The next kind in the table lends the wrong description; for the last one, pages, the
        // index wraps round to editorial items.
        const ReorderKind& other = kReorderKinds[(k + 1) % kReorderKinds.size()];
        for (const AcceptanceCase& row : rows) {
            SCOPED_TRACE(std::string(kind.description) + ": " + row.name);
            std::vector<ZelItem*> listed;
            // The three items share unit 7 and group 70, so the one grant below covers them all,
            // whichever is selected.
            for (int i = 0; i < 3; ++i)
                listed.push_back(CachedItem(RowOfKind(kind.kind, ++nextId, 7, 70, i + 1)));
            grantedDragPrivileges.clear();
            if (row.granted)
                grantedDragPrivileges.insert({kind.privilege, 7, 70});
            VyItemsList& list = List(kind.kind, listed);
            // The second list has the same kind, items, sorting and selection, so in the "from
            // another list" case only the source component tells the two apart.
            VyItemsList& otherList = List(kind.kind, listed);
            // The wrong sort column is the one right after the order column, for example 11
            // instead of 10. Thumbnail mode is set without sorting the list.
            if (row.mode == 0)
                SortListBy(list, row.orderColumn ? kind.orderColumn : kind.orderColumn + 1, true);
            else
                list.SetDisplayMode(row.mode);
            SortListBy(otherList, kind.orderColumn, true);
            // The fixed key names the very column that holds the order, so the refusal comes from
            // the keys being fixed and not from a wrong column.
            if (row.fixedKeys)
                list.SetFixedSortKeys({{kind.orderColumn, true}});
            const std::vector<ZelItem*> selected(listed.begin(), listed.begin() + row.selectedCount);
            Select(list, selected);
            Select(otherList, selected);

            // The drag of an accepted case comes from the list's own view; the other two sources
            // replace it with the second list's view or with null.
            juce::Component* source = list.GetView();
            if (row.source == Source::OtherList)
                source = otherList.GetView();
            if (row.source == Source::None)
                source = nullptr;
            // The position 50, 42 is the same in all cases; for an accepted drag it must lead to
            // the gap between the first and the second row.
            const juce::DragAndDropTarget::SourceDetails details(
                juce::var(row.ownDescription ? kind.description : other.description), source, {50, 42});

            const bool expected = kind.kind == 5 ? row.pageAccepted : row.accepted;
            EXPECT_EQ(expected, list.isInterestedInDragSource(details));
            // Called even when the list has just declined the drag, to check that the move itself
            // sets no marker in that case.
            list.itemDragMove(details);
            InsertPointHighlight* marker = list.GetDropMarker();
            EXPECT_EQ(expected, marker != nullptr) << "the marker follows the drag only when accepted";
            if (marker != nullptr) {
                EXPECT_TRUE(marker->insertBetween);
                // Gaps are numbered by the row below them: 0 would be above the first row, 1 is
                // between rows 0 and 1.
                EXPECT_EQ(1, marker->row) << "the gap below the first row";
            }
        }
    }
}

// The neighbours of a drop: the item above the moved one (sequence sBefore), the item below it, the
// moved item itself, an item of another kind, or none.
enum class Neighbour
{
    None,
    Above,
    Below,
    Itself,
    OtherKind
};

// One drop with its neighbours and the request expected from it. The item below the gap gets
// beforeSequence + 10, so with a beforeSequence of 5 the two neighbours have 5 and 15.
struct MoveCase
{
    const char* name;
    int kind;
    const char* description;
    Neighbour before;
    Neighbour after;
    bool forwards;
    int movedSequence;
    int beforeSequence;
    bool serverError;
    // Above: the id offset of the reference sent (1 above, 3 below); 0 when nothing is sent.
    int reference;
    // With 2, the item below is moved along with the first one, which must stop the request.
    int movedCount = 1;
};

// The test framework finds this function by its argument type and prints the case name; otherwise
// it would print the bytes of the structure.
void PrintTo(const MoveCase& row, std::ostream* out)
{
    *out << row.name;
}

class ContentSequenceMoveTest : public ItemDragTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(ContentSequenceMoveTest, SendsTheMoveWithItsReferenceAndSelectsTheMovedItemAgain)
{
    const MoveCase& row = GetParam();
    const int kind = row.kind;
    // Ids 1001 above, 1002 moved, 1003 below, 1004 of another kind.
    ZelItem* above = CachedItem(RowOfKind(kind, 1001, 7, 70, row.beforeSequence));
    ZelItem* moved = CachedItem(RowOfKind(kind, 1002, 7, 70, row.movedSequence));
    ZelItem* below = CachedItem(RowOfKind(kind, 1003, 7, 70, row.beforeSequence + 10));
    ZelItem* otherKind = CachedItem(SimServerRow::ServerObject(7, 1004));
    // Turns the symbolic neighbour into the item made for this case; None falls out of the switch
    // and gives null, as at either end of a list.
    const auto neighbour = [&](Neighbour which) -> ZelItem* {
        switch (which) {
        case Neighbour::Above: return above;
        case Neighbour::Below: return below;
        case Neighbour::Itself: return moved;
        case Neighbour::OtherKind: return otherKind;
        case Neighbour::None: break;
        }
        return nullptr;
    };
    // The cases use kinds 6 and 4 only, so everything that is not 6 is taken as a function object.
    // The column is what the list sorts by, the element is where the server row keeps the same
    // sequence.
    const int sequenceColumn = kind == 6 ? 10 : 3;
    const int sequenceElement = kind == 6 ? 24 : 20;
    VyItemsList& list = List(kind, {above, moved, below});
    SortListBy(list, sequenceColumn, row.forwards);
    // The server renumbers the moved item, whatever else its answer says.
    SimAnswer answer = row.serverError ? SimAnswer::Error(51, L"sequence locked") : SimAnswer::Data({});
    // The group has the order modified, created, deleted. The 0 given to RowOfKind is overwritten
    // with 77, a sequence no case starts with, so finding 77 later proves that the update was
    // applied.
    answer.updateGroup = std::vector<SimValue>{
        SimValue::Array({RowOfKind(kind, 1002, 7, 70, 0).Int(sequenceElement, 77).ToValue()}), SimValue::Array({}),
        SimValue::Array({})};
    server_.SetAnswer(kModifyContentSequence, answer);

    std::vector<ZelItem*> movedItems{moved};
    if (row.movedCount == 2)
        movedItems.push_back(below);
    const juce::DragAndDropTarget::SourceDetails details(juce::var(row.description), list.GetTable(), {50, 42});
    // The display is called directly, so the list's acceptance check plays no part and no
    // privilege needs to be granted. The description still counts: one of a foreign kind must stop
    // the move.
    GetItemDisplay(kind)->ItemsDropped(list, details, movedItems, neighbour(row.before), neighbour(row.after));

    const std::vector<SimRequest> sent = RequestsFor(server_, kModifyContentSequence);
    const int movedSequence = kind == 6 ? dynamic_cast<ZelItemEi*>(moved)->GetContentsSequence()
                                        : dynamic_cast<ZelItemObjFunc*>(moved)->GetData().contentsSequence;
    // When nothing may be sent, the moved item keeps its sequence and the selection stays empty,
    // since the test itself has selected nothing.
    if (row.reference == 0) {
        EXPECT_TRUE(sent.empty());
        EXPECT_EQ(row.movedSequence, movedSequence);
        EXPECT_TRUE(SelectedIds(list).empty());
        return;
    }
    ASSERT_EQ(1u, sent.size());
    const std::vector<SimValue>& params = sent[0].params->items;
    // The request carries the kind, the id of the moved item and the id of the reference item, in
    // this order. A reference of 3 stands for id 1003, the item below.
    EXPECT_EQ(kind, params.at(0).number);
    EXPECT_EQ(1002, params.at(1).number);
    EXPECT_EQ(1000 + row.reference, params.at(2).number);
    // The error answer carries the same update group, so an unchanged sequence shows that the
    // group was ignored and not merely absent.
    EXPECT_EQ(row.serverError ? row.movedSequence : 77, movedSequence) << "the update group only on success";
    EXPECT_EQ(std::vector<int>{1002}, SelectedIds(list)) << "the moved item is selected again";
    // A server error is reported once, and the moved item is selected again all the same.
    EXPECT_EQ(row.serverError ? 1u : 0u, reporter_.Reports().size());
}

constexpr bool kForwards = true;
constexpr bool kBackwards = false;

// With one neighbour, that one is the reference whatever the sequences are. With two, the sorting
// direction and the sequences decide. Forwards, a moved 1 against 5 above sends the item above,
// while 9 or an equal 5 sends the one below. Backwards it turns round: 1 sends the item below, 9
// the one above. A neighbour that is the moved item itself or of another kind stops the move even
// if the other neighbour would do. Function objects also accept the description of the tree view.
INSTANTIATE_TEST_SUITE_P(
    Drops, ContentSequenceMoveTest,
    ::testing::Values(
        MoveCase{"BeforeOnly", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::None, kForwards, 9, 5, false, 1},
        MoveCase{"AfterOnly", 6, "ei_VyItemsList", Neighbour::None, Neighbour::Below, kForwards, 1, 5, false, 3},
        MoveCase{"ForwardsMovedBelowBefore", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Below, kForwards, 1, 5,
                 false, 1},
        MoveCase{"ForwardsMovedAboveBefore", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Below, kForwards, 9, 5,
                 false, 3},
        MoveCase{"ForwardsEqualSequences", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Below, kForwards, 5, 5,
                 false, 3},
        MoveCase{"BackwardsMovedBelowBefore", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Below, kBackwards, 1,
                 5, false, 3},
        MoveCase{"BackwardsMovedAboveBefore", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Below, kBackwards, 9,
                 5, false, 1},
        MoveCase{"DroppedBelowItself", 6, "ei_VyItemsList", Neighbour::Itself, Neighbour::Below, kForwards, 9, 5,
                 false, 0},
        MoveCase{"DroppedAboveItself", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::Itself, kForwards, 9, 5,
                 false, 0},
        MoveCase{"NoNeighbour", 6, "ei_VyItemsList", Neighbour::None, Neighbour::None, kForwards, 9, 5, false, 0},
        MoveCase{"NeighbourOfAnotherKind", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::OtherKind, kForwards, 9,
                 5, false, 0},
        MoveCase{"TwoMoved", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::None, kForwards, 9, 5, false, 0, 2},
        MoveCase{"AnotherDescription", 6, "objfunc_VyItemsList", Neighbour::Above, Neighbour::None, kForwards, 9, 5,
                 false, 0},
        MoveCase{"ServerErrorList", 6, "ei_VyItemsList", Neighbour::Above, Neighbour::None, kForwards, 9, 5, true, 1},
        MoveCase{"FunctionObjectBackwards", 4, "objfunc_VyItemsList", Neighbour::Above, Neighbour::Below, kBackwards,
                 1, 5, false, 3},
        MoveCase{"FunctionObjectFromTheTreeView", 4, "objfunc_ZelItemsTreeView", Neighbour::Above, Neighbour::Below,
                 kForwards, 1, 5, false, 1},
        MoveCase{"FunctionObjectWithAnEditorialItemDescription", 4, "ei_VyItemsList", Neighbour::Above,
                 Neighbour::Below, kForwards, 1, 5, false, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

} // namespace item_drag_test
