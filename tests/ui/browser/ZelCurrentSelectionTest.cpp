/*
 * Checks how the process-wide selection holds references to its items, informs listeners and
 * behaves when locked or cleared. The fixture creates three counted items, each starting with the
 * test's own reference, and compares counts and destruction flags after each step. The selection
 * keeps a current and a previous list, both holding references, so a deselected item stays
 * referenced until the next change. A recording listener writes into a log shared between
 * listeners, which makes their order visible. As the selection outlives each test, teardown
 * unlocks and clears it before the items are released.
 */
#include "ui/browser/ZelCurrentSelection.h"

#include "CountingItem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class ZelCurrentSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loop variable is a reference into the array, so its address minus the array's start
        // is the index: the second item gets destroyed_[1] as its flag.
        for (CountingItem*& item : items_)
            item = new CountingItem(&destroyed_[&item - items_]);
    }

    void TearDown() override
    {
        // The lock would otherwise carry over into the next test, where new lists would be
        // ignored.
        ZelCurrentSelection::GetInstance().SetLocked(false);
        ZelCurrentSelection::GetInstance().Clear();
        // Clear has dropped the selection's references by now, so this gives back the creator's.
        // An item already destroyed must not be touched, which its flag prevents.
        for (std::size_t i = 0; i < std::size(items_); ++i)
            if (!destroyed_[i])
                items_[i]->Release();
    }

    // A destroyed item counts as 0 and its pointer is not followed.
    std::vector<int> References() const
    {
        std::vector<int> counts;
        for (std::size_t i = 0; i < std::size(items_); ++i)
            counts.push_back(destroyed_[i] ? 0 : items_[i]->references.load());
        return counts;
    }

    CountingItem* items_[3] = {};
    bool destroyed_[3] = {};
};

// Writes down what it hears, as "<name>:selection(<size>)" and "<name>:click(<modifiers>)", into
// a log shared by several listeners.
class RecordingSelectionListener : public ZelCurrentSelectionListener
{
public:
    RecordingSelectionListener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    void CurrentSelectionChanged(const std::vector<ZelItem*>& items) override
    {
        log_.push_back(name_ + ":selection(" + std::to_string(items.size()) + ")");
        // Copies plain pointers without taking references, so they are good for comparison but do
        // not keep the items alive.
        lastSelection = items;
    }

    void CurrentSelectionItemClicked(ZelItem* item, int modifierFlags) override
    {
        log_.push_back(name_ + ":click(" + std::to_string(modifierFlags) + ")");
        lastClicked = item;
    }

    std::vector<ZelItem*> lastSelection;
    ZelItem* lastClicked = nullptr;

private:
    std::string name_;
    // The log is held by reference and must outlive the listener; the tests therefore declare it
    // first.
    std::vector<std::string>& log_;
};
} // namespace

TEST_F(ZelCurrentSelectionTest, NewListsMoveReferencesAndEqualListsLeaveThemAlone)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    ZelItem* a = items_[0];
    ZelItem* b = items_[1];
    ZelItem* c = items_[2];
    EXPECT_TRUE(selection.GetSelection().empty());

    // The rows build on each other and must stay in order. After {b, a} the previous list is {a,
    // b}, so a and b each have the creator's reference plus two, making 3. The shorter {b} then
    // drops {a, b} and keeps {b, a} as previous: a has 1 + 1 = 2, b has 1 + 2 = 3. An equal list
    // changes neither list, which is why c stays at 2.
    const struct
    {
        const char* name;
        std::vector<ZelItem*> list;
        std::vector<int> references; // creator's reference included
    } rows[] = {
        {"first list", {a, b}, {2, 2, 1}},
        {"same pointers in the same order", {a, b}, {2, 2, 1}},
        {"same items in another order", {b, a}, {3, 3, 1}},
        {"a shorter list releases the list before the previous one", {b}, {2, 3, 1}},
        {"a new item", {c}, {1, 2, 2}},
        {"equal again", {c}, {1, 2, 2}},
        {"empty list", {}, {1, 1, 2}},
    };
    for (const auto& row : rows) {
        selection.SetSelection(row.list);
        EXPECT_EQ(selection.GetSelection(), row.list) << row.name;
        EXPECT_EQ(References(), row.references) << row.name;
    }

    // The previous list is the empty one here, so a and c stand at 2 and b at 1 before Clear.
    selection.SetSelection({a, c});
    selection.Clear();
    EXPECT_TRUE(selection.GetSelection().empty());
    EXPECT_EQ(References(), (std::vector<int>{1, 1, 1})) << "Clear releases both lists";
}

TEST_F(ZelCurrentSelectionTest, AnItemHeldOnlyByTheSelectionSurvivesBeingSelectedAgain)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    ZelItem* a = items_[0];
    selection.SetSelection({a});
    selection.SetSelection({items_[1]});
    // The counts of a run 2 after its selection, 2 after the change to the other item, and 1 here.
    a->Release(); // only the previous list holds it now
    ASSERT_FALSE(destroyed_[0]);

    // The list being dropped and the new list both contain a. The new reference must be taken
    // before the old one is released, or the count would reach 0 and destroy the item while it is
    // being selected.
    selection.SetSelection({a});
    EXPECT_FALSE(destroyed_[0]);
    EXPECT_EQ(items_[0]->references, 1);
    // The current list held the last reference, so a is destroyed here and TearDown skips it.
    selection.Clear();
    EXPECT_TRUE(destroyed_[0]);
}

TEST_F(ZelCurrentSelectionTest, ListenersHearSelectionsAndClicksOnceEachInRegistrationOrder)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    std::vector<std::string> log;
    RecordingSelectionListener first("first", log);
    RecordingSelectionListener second("second", log);
    selection.AddListener(&first);
    selection.AddListener(&second);
    // Adding a listener again neither calls it twice nor moves it behind the second one, and null
    // is ignored.
    selection.AddListener(&first);
    selection.AddListener(nullptr);

    selection.SetSelection({items_[0], items_[1]});
    EXPECT_EQ(log, (std::vector<std::string>{"first:selection(2)", "second:selection(2)"}));
    EXPECT_EQ(second.lastSelection, (std::vector<ZelItem*>{items_[0], items_[1]}));

    log.clear();
    selection.SetSelection({items_[0], items_[1]});
    EXPECT_TRUE(log.empty()) << "an equal list is no change";

    // The flags are passed through unchanged; 0x20 appears in the log as decimal 32.
    selection.ItemClicked(items_[2], 0x20);
    EXPECT_EQ(log, (std::vector<std::string>{"first:click(32)", "second:click(32)"}));
    EXPECT_EQ(first.lastClicked, items_[2]);
    EXPECT_EQ(selection.GetSelection(), (std::vector<ZelItem*>{items_[0], items_[1]})) << "a click selects nothing";

    log.clear();
    // One removal is enough although the listener was added twice.
    selection.RemoveListener(&first);
    selection.SetSelection({items_[2]});
    EXPECT_EQ(log, (std::vector<std::string>{"second:selection(1)"}));
    // The listeners are locals that end with this test, while the selection lives on and would
    // keep a dangling pointer.
    selection.RemoveListener(&second);
}

TEST_F(ZelCurrentSelectionTest, LockedSelectionIgnoresNewListsButStillPassesOnClicks)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    std::vector<std::string> log;
    RecordingSelectionListener listener("l", log);
    selection.AddListener(&listener);
    selection.SetSelection({items_[0]});
    log.clear();

    selection.SetLocked(true);
    EXPECT_TRUE(selection.IsLocked());
    selection.SetSelection({items_[1], items_[2]});
    EXPECT_EQ(selection.GetSelection(), std::vector<ZelItem*>{items_[0]});
    // Item 0 has the creator's and the current list's reference; the two items of the ignored list
    // stay at 1.
    EXPECT_EQ(References(), (std::vector<int>{2, 1, 1})) << "no reference moves while locked";
    // The clicked item is not part of the selection, which makes no difference to passing the
    // click on.
    selection.ItemClicked(items_[1], 0);
    EXPECT_EQ(log, std::vector<std::string>{"l:click(0)"});

    selection.SetLocked(false);
    selection.SetSelection({items_[1]});
    EXPECT_EQ(selection.GetSelection(), std::vector<ZelItem*>{items_[1]});
    selection.RemoveListener(&listener);
}

TEST_F(ZelCurrentSelectionTest, ClearEmptiesTheListsAndForgetsTheListeners)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    std::vector<std::string> log;
    RecordingSelectionListener listener("l", log);
    selection.AddListener(&listener);
    selection.SetSelection({items_[0]});
    selection.SetSelection({items_[1]});
    log.clear();

    selection.Clear();
    EXPECT_TRUE(selection.GetSelection().empty());
    // Before Clear, item 0 was in the previous list and item 1 in the current one, with counts 2,
    // 2, 1. All being back at 1 shows that both lists were released.
    EXPECT_EQ(References(), (std::vector<int>{1, 1, 1}));
    selection.SetSelection({items_[2]});
    // A changed selection and a click would both reach a registered listener. None is left, so
    // RemoveListener is not needed here either.
    selection.ItemClicked(items_[2], 0);
    EXPECT_TRUE(log.empty()) << "the listener was forgotten";
}
