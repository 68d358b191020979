// The popup-menu sequence of the item displays: fill, show when not empty, run the choice with the
// modifier keys; kinds without commands show no menu.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/menu/ZelMenuAction.h"

namespace item_display_popup_test {

// What the recording actions saw, shared by the one that fills and the one that executes.
struct Record
{
    int fills = 0;
    // executed, flags and items grow together, so equal indexes describe one execution.
    std::vector<int> executed;
    std::vector<std::vector<bool>> flags; // shift, alt, ctrl per execution
    std::vector<std::vector<ZelItem*>> items;
};

// The display names its action only by type and the test never holds an instance, so what the
// actions see has to go into globals.
Record record;
bool addEntries = true;

class RecordingAction final : public ZelMenuAction
{
public:
    void FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu& menu) override
    {
        ++record.fills;
        // With the switch off the menu stays empty, but the fill is still counted.
        if (addEntries) {
            menu.addItem(41, "first", true, false);
            menu.addItem(42, "second", true, false);
        }
    }
    void Execute(int commandId, const std::vector<ZelItem*>& items) override
    {
        record.executed.push_back(commandId);
        // The flags are read while the command runs, because that is when an action has to know
        // them.
        record.flags.push_back({IsShiftDown(), IsAltDown(), IsCtrlDown()});
        record.items.push_back(items);
    }
};

// Both overrides hand the base templates the same action type, so the ids that fill the menu are
// the ones Execute understands.
class RecordingDisplay final : public ZelItemDisplay
{
public:
    void ShowPopupMenu(const std::vector<ZelItem*>& items) override { ShowMenuOf<RecordingAction>(items); }
    void ExecuteMenuCommand(int commandId, const std::vector<ZelItem*>& items, juce::ModifierKeys modifiers) override
    {
        ExecuteWith<RecordingAction>(commandId, items, modifiers);
    }
};

class ZelItemDisplayPopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals outlive a test, so each one starts from a clean record.
        record = {};
        addEntries = true;
        // JUCE keeps the current modifiers in a static. They are saved here and put back in
        // TearDown, or a simulated Shift would leak into later tests.
        savedModifiers_ = juce::ModifierKeys::currentModifiers;
    }
    void TearDown() override { juce::ModifierKeys::currentModifiers = savedModifiers_; }

    // Stand-ins for selected items: the actions only pass the pointers on.
    std::vector<ZelItem*> Items() { return {reinterpret_cast<ZelItem*>(&a_), reinterpret_cast<ZelItem*>(&b_)}; }

private:
    juce::ModifierKeys savedModifiers_;
    // Only the addresses of these two ints matter; the pointers made from them must never be
    // dereferenced as items.
    int a_ = 0;
    int b_ = 0;
};

TEST_F(ZelItemDisplayPopupTest, AChosenEntryRunsWithTheItemsAndTheModifierFlags)
{
    struct Row
    {
        int modifiers;
        std::vector<bool> flags;
    };
    // commandModifier is used for the ctrl flag because JUCE maps it to Ctrl on Windows and Linux
    // and to the Command key on macOS.
    for (const Row& row : {Row{0, {false, false, false}},
                           Row{juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier, {true, true, false}},
                           Row{juce::ModifierKeys::commandModifier, {false, false, true}}}) {
        record = {};
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(row.modifiers);
        ScriptedModalService modal;
        // The choice is made by its text, so the 42 recorded below shows that the id of the picked
        // entry reached Execute.
        modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "second"); });
        RecordingDisplay display;
        display.ShowPopupMenu(Items());

        ASSERT_EQ(modal.Requests().size(), 1u);
        EXPECT_EQ(modal.Requests()[0].menuItems.size(), 2u);
        EXPECT_EQ(record.fills, 1);
        EXPECT_EQ(record.executed, std::vector<int>{42});
        EXPECT_EQ(record.flags, std::vector<std::vector<bool>>{row.flags}) << row.modifiers;
        // Items() builds a new vector each time, but with the same two addresses, so the
        // comparison holds.
        EXPECT_EQ(record.items, std::vector<std::vector<ZelItem*>>{Items()});
    }
}

TEST_F(ZelItemDisplayPopupTest, AnEmptyMenuIsNotShownAndADismissedOneRunsNothing)
{
    RecordingDisplay display;
    {
        ScriptedModalService modal; // any request would fail the test
        addEntries = false;
        display.ShowPopupMenu(Items());
        EXPECT_TRUE(modal.Requests().empty());
        // The menu has to be filled before it can be found empty, so one fill is expected even
        // though nothing is shown.
        EXPECT_EQ(record.fills, 1);
    }
    {
        ScriptedModalService modal;
        addEntries = true;
        // 0 is what a JUCE popup menu returns when it is dismissed.
        modal.Answer(0);
        display.ShowPopupMenu(Items());
        EXPECT_EQ(modal.Requests().size(), 1u);
    }
    // The same 0 is passed in directly, without a menu, and must run nothing either.
    display.RunMenuCommand(0, Items());
    EXPECT_TRUE(record.executed.empty());
}

TEST_F(ZelItemDisplayPopupTest, KindsWithoutCommandsOpenNoMenu)
{
    ScriptedModalService modal; // any request would fail the test
    // Binaries show their asset menu (ZelBinaryAssetMenuTest).
    for (int kind : {0, 1, 2, 3, 4, 5, 9, 12, 13, 14})
        GetItemDisplay(kind)->ShowPopupMenu({});
    EXPECT_TRUE(modal.Requests().empty());
}

} // namespace item_display_popup_test
