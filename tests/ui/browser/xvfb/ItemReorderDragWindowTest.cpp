// A real drag with the pointer (XTest through xdotool): an editorial item dragged inside its tab of
// the items view, sorted by its contents sequence, moves on the server and comes back renumbered.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "host/framework/CPMUnknown.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/display/ItemDisplayCompare.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplayEI.h"
#include "ui/browser/list/ItemsQueryTest.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/browser/list/ZelItemsView.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace item_reorder_drag_test {

using config_cache_test::RequestsFor;
using items_query_test::IdsOf;

// Drags a list row with the real pointer and follows the move from the window to the simulated
// server and back. The fixture grants a single privilege and replaces the display of item kind 6;
// the test then fills a tab, sorts it, drags row 3 up with xdotool and checks the request sent.
// The scripted answer renumbers the items, which puts the list in a new order. Events are handled
// only while messages are pumped, so each pointer action is followed by a pump or a wait.
constexpr int kModifyContentSequence = 60;
// The item rows and the privilege check both use these two numbers, so the items of the first tab
// match what is granted.
constexpr int kReorderCe = 1;
constexpr int kReorderGroup = 20;

class ReorderPrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit ReorderPrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32, hs::int32, hs::int32, hs::int32) const override { return false; }
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 scopeId) const override
    {
        // Grants one combination only: 1116 for configuration unit 1 and scope 20. The same
        // question about unit 2, which the second tab uses, is refused.
        return privilegeId == 1116 && configUnitId == kReorderCe && scopeId == kReorderGroup;
    }
};

/** The editorial item's display with a name column and the "Contents sequence" column (index 10)
    that the list sorts by; dragging, dropping and CanReorder are the real display's. */
class SequenceColumnsEiDisplay final : public ZelItemDisplay
{
public:
    // Eleven columns are needed for index 10 to exist; 1 to 9 are fillers without a title or text.
    int GetColumnCount(int) const override { return 11; }
    juce::String GetColumnTitle(int column, int) const override
    {
        if (column == 0)
            return "Name";
        return column == 10 ? "Contents sequence" : juce::String();
    }
    // The widths add up to 160 + 9 * 20 + 130 = 470, which fits the view's 480.
    int GetColumnWidth(int column, int) const override { return column == 0 ? 160 : column == 10 ? 130 : 20; }
    juce::String GetCellText(ZelItem* item, int column) const override
    {
        if (column == 0)
            return juce::String(item->GetName().c_str());
        return column == 10 ? juce::String(Sequence(item)) : juce::String();
    }
    int Compare(ZelItem* a, ZelItem* b, int column) const override
    {
        // Items compare as equal in the other columns, so only column 10 gives them an order.
        return column == 10 ? CompareItemNumbers(Sequence(a), Sequence(b)) : 0;
    }
    juce::String GetDragDescription(VyItemsList& list) const override { return ei_.GetDragDescription(list); }
    bool IsInterestedInDrag(const juce::DragAndDropTarget::SourceDetails& details, VyItemsList& target) const override
    {
        return ei_.IsInterestedInDrag(details, target);
    }
    void ItemsDropped(VyItemsList& target, const juce::DragAndDropTarget::SourceDetails& details,
                      const std::vector<ZelItem*>& moved, ZelItem* before, ZelItem* after) override
    {
        ei_.ItemsDropped(target, details, moved, before, after);
    }
    bool CanReorder(int sortColumn, const std::vector<ZelItem*>& selected) const override
    {
        return ei_.CanReorder(sortColumn, selected);
    }

private:
    static int Sequence(ZelItem* item)
    {
        // An item of another class, or a null pointer, counts as sequence 0.
        const auto* ei = dynamic_cast<const ZelItemEi*>(item);
        return ei != nullptr ? ei->GetContentsSequence() : 0;
    }

    ZelItemDisplayEI ei_;
};

// Builds both the items put in the list and the rows of the server's answer, so an answer row
// carries the id of an item already shown and gives it a new sequence.
SimServerRow SequencedEiRow(int id, const std::wstring& name, int sequence)
{
    return SimServerRow::ServerObject(6, id).Text(8, name).Int(11, kReorderCe).Int(7, kReorderGroup).Int(24, sequence);
}

// Runs xdotool with the arguments on the test's display; true when it succeeded.
bool Xdotool(const std::string& arguments)
{
    // Blocks until xdotool ends and drops its output. The shell returns a non-zero status for a
    // program it can't find, so a missing xdotool gives false too.
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

bool MovePointer(juce::Point<int> screen)
{
    return Xdotool("mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y));
}

class ItemReorderDragWindowTest : public items_query_test::ItemsQueryTest
{
protected:
    void SetUp() override
    {
        ItemsQueryTest::SetUp();
        ASSERT_NE(nullptr, InstallWorkspaceFake<ReorderPrivileges>());
        SetItemDisplayOverride(6, &display_);
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
    }

    void TearDown() override
    {
        // The view goes before the look and feel it draws with, and the override is lifted while
        // display_ still exists.
        view_.reset();
        lookAndFeel_.reset();
        SetItemDisplayOverride(6, nullptr);
        ItemsQueryTest::TearDown();
    }

    SequenceColumnsEiDisplay display_;
    // Made after the client configuration points at the server: it reads the configuration.
    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    std::unique_ptr<ZelItemsView> view_;
};

TEST_F(ItemReorderDragWindowTest, DraggingAnEditorialItemUpItsSortedListMovesItOnTheServer)
{
    ASSERT_TRUE(Xdotool("version")) << "xdotool is missing: scripts/setup.sh installs it";

    // The server answers the move with the new sequence numbers.
    SimAnswer answer = SimAnswer::Data({});
    // Letters takes 2, and the two items it passes move down by one: Sports from 2 to 3, Weather
    // from 3 to 4. Front page keeps 1 and so is not in the answer.
    answer.updateGroup = std::vector<SimValue>{
        SimValue::Array({SequencedEiRow(34, L"Letters", 2).ToValue(), SequencedEiRow(32, L"Sports", 3).ToValue(),
                         SequencedEiRow(33, L"Weather", 4).ToValue()}),
        SimValue::Array({}), SimValue::Array({})};
    server_.SetAnswer(kModifyContentSequence, answer);

    view_ = std::make_unique<ZelItemsView>();
    view_->setLookAndFeel(lookAndFeel_.get());
    const juce::String title(ZelItem::GetKindNameForKind(6).c_str());
    VyItemsList* list = view_->GetOrCreateTab(6, 0, title, kReorderCe);
    VyItemsList* second = view_->GetOrCreateTab(6, 0, title, 2);
    ASSERT_NE(nullptr, list);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(&ZelCurrentSelection::GetInstance(), view_->GetCurrentSelection());
    // Added out of order as 33, 31, 34, 32, so the order 31, 32, 33, 34 checked below has to come
    // from the sort.
    for (ZelItem* item :
         {CachedItem(SequencedEiRow(33, L"Weather", 3)), CachedItem(SequencedEiRow(31, L"Front page", 1)),
          CachedItem(SequencedEiRow(34, L"Letters", 4)), CachedItem(SequencedEiRow(32, L"Sports", 2))})
        list->AddItem(item);
    second->AddItem(CachedItem(SimServerRow::ServerObject(6, 41).Text(8, L"Other edition").Int(11, 2)));
    view_->setCurrentTabIndex(0);
    view_->setBounds(100, 100, 480, 260);
    // The pointer can only reach the view through a native window; with style flags of 0 it gets
    // no title bar.
    view_->addToDesktop(0);
    view_->setVisible(true);
    ASSERT_TRUE(PumpUntil([this] { return view_->isShowing(); }, 3000));
    juce::TableListBox* table = list->GetTable();
    ASSERT_NE(nullptr, table);
    // The table header reserves id 0 for "no column", so ids start at 1 and index 10 has id 11.
    // The header reports the new sort asynchronously, hence the wait.
    table->getHeader().setSortColumnId(11, true);
    ASSERT_TRUE(PumpUntil([list] { return IdsOf(list->GetItems()) == std::vector<int>{31, 32, 33, 34}; }, 3000))
        << "sorted by the contents sequence";

    // Press on "Letters" (row 3) and drag it up to the line between rows 0 and 1.
    const juce::Rectangle<int> from = table->getRowPosition(3, true);
    const juce::Rectangle<int> to = table->getRowPosition(1, true);
    const juce::Point<int> start = table->localPointToGlobal(from.getCentre());
    // The top edge of row 1 is the line between rows 0 and 1; three pixels below it is still the
    // upper part of the row, so the drop goes before row 1.
    const juce::Point<int> end = table->localPointToGlobal(juce::Point<int>(to.getCentreX(), to.getY() + 3));
    ASSERT_TRUE(MovePointer(start));
    PumpMessages(150);
    ASSERT_TRUE(Xdotool("mousedown 1"));
    PumpMessages(150);
    ASSERT_TRUE(PumpUntil([list] { return list->GetSelectedItem() != nullptr; }, 2000));
    EXPECT_EQ(34, list->GetSelectedItem()->GetId());
    for (int step = 1; step <= 10; ++step) {
        // Ten steps with a pump after each let the window see a drag in progress and not one jump.
        // Multiplying before dividing keeps the end exact: over -47 pixels, step 10 gives -47,
        // while dividing first would stop at -40.
        ASSERT_TRUE(MovePointer(start + (end - start) * step / 10));
        PumpMessages(60);
    }
    ASSERT_TRUE(PumpUntil([list] { return list->GetDropMarker() != nullptr; }, 3000)) << "the drop is welcome";
    EXPECT_EQ(1, list->GetDropMarker()->row);
    EXPECT_TRUE(list->GetDropMarker()->insertBetween);
    // Taken before the button is released, because the marker is gone after the drop.
    const std::filesystem::path shot = SaveComponentSnapshot(*view_, "_marker");
    CheckScreenshotFile(shot, 480, 260);
    ASSERT_TRUE(Xdotool("mouseup 1"));

    ASSERT_TRUE(PumpUntil([this] { return !RequestsFor(server_, kModifyContentSequence).empty(); }, 5000));
    const std::vector<SimRequest> sent = RequestsFor(server_, kModifyContentSequence);
    ASSERT_EQ(1u, sent.size());
    const std::vector<SimValue>& params = sent[0].params->items;
    // The request names the item kind, the moved item and the item whose place it takes.
    EXPECT_EQ(6, params.at(0).number);
    EXPECT_EQ(34, params.at(1).number);
    EXPECT_EQ(32, params.at(2).number) << "moved from below: it takes the place of the item after the line";
    // With the answer applied the sequences are 1 for 31, 2 for 34, 3 for 32 and 4 for 33.
    ASSERT_TRUE(PumpUntil([list] { return IdsOf(list->GetItems()) == std::vector<int>{31, 34, 32, 33}; }, 3000))
        << "the renumbered items are sorted again";
    EXPECT_EQ(nullptr, list->GetDropMarker());
    std::vector<ZelItem*> selected;
    list->GetSelectedItems(selected);
    EXPECT_EQ(std::vector<int>{34}, IdsOf(selected)) << "the moved item stays selected";
    PumpMessages(100);
    SaveComponentSnapshot(*view_, "_after");
}

} // namespace item_reorder_drag_test
