// The items list in a real window: a right click answers the menu and opens no preview, the
// preview call-out opens on a click and closes when the pointer leaves, and the table's screenshot.

#include "ui/browser/list/VyItemsList.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/CountingItem.h"
#include "ui/browser/VyImagePreviewComponent.h"
#include "ui/browser/list/ListTestDisplay.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace items_list_window_test {

using list_test::ListTestDisplay;
using list_test::ScopedListDisplay;

// The items, the list and the scoped display must all use this one kind, or the list would not be
// drawn through display_.
constexpr int kListKind = 17;

// A list of five items in its own window at (100, 100), 400 x 200.
class ItemsListWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto& [id, name] : std::vector<std::pair<int, std::wstring>>{
                 {101, L"Front page"}, {102, L"Sports"}, {205, L"Weather"}, {203, L"Culture"}, {310, L"Letters"}}) {
            CountingItem* item = new CountingItem(kListKind, id, name);
            list_.AddItem(item);
            // The fixture drops its own reference once the list has the item, so from here on the
            // list keeps the items alive.
            item->Release();
        }
        list_.setBounds(100, 100, 400, 200);
        list_.addToDesktop(0);
        list_.setVisible(true);
        // A fatal failure here makes the framework skip the test body, so the tests can count on a
        // window that is showing.
        ASSERT_TRUE(PumpUntil([this] { return list_.isShowing(); }, 3000));
    }

    void TearDown() override
    {
        // The preview goes first, while the list it belongs to still has its window.
        list_.ShowPreview(nullptr);
        list_.removeFromDesktop();
    }

    // Press and release at a point of the list through the window's peer, as the pointer would.
    void ClickAt(juce::Point<int> point, juce::ModifierKeys button)
    {
        juce::ComponentPeer* peer = list_.getPeer();
        ASSERT_NE(nullptr, peer);
        const juce::Point<float> position = point.toFloat();
        // The desktop pointer is moved as well, because the events alone do not move it. It takes
        // screen coordinates while the peer takes its own: with the list at (100, 100), row 1 is
        // (60, 50) for the peer and (160, 150) on the screen.
        juce::Desktop::setMousePosition(list_.localPointToGlobal(point));
        PumpMessages(20);
        const auto now = juce::Time::currentTimeMillis();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, button, 0.0f, 0.0f, now);
        // The release carries no button, which is how the peer tells it from the press, and comes
        // 30 ms later, as a short click.
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(), 0.0f,
                               0.0f, now + 30);
        PumpMessages(20);
    }

    // The middle of row r in the list.
    static juce::Point<int> Row(int row) { return {60, 20 + 20 * row + 10}; }

    // The order of these three matters: the display must exist before it is registered, and the
    // list comes last, so it is destroyed while the display is still registered.
    ListTestDisplay display_;
    ScopedListDisplay scoped_{kListKind, display_};
    VyItemsList list_{kListKind, 0, 0, nullptr};
};

TEST_F(ItemsListWindowTest, RightClickAnswersTheMenuAndOpensNoPreview)
{
    ScriptedModalService modal;
    display_.menuWithModalService = true;
    // Switched on so that the last check means something: the preview could open, and only the
    // choice of button keeps it shut.
    list_.SetPreviewOnClick(true);
    // The answer has to be in place before the click, since the menu asks for it while the click
    // is being handled.
    modal.AnswerMenu([](const juce::PopupMenu& menu) { return ScriptedModalService::FindEnabledItem(menu, "Rename"); });
    // Row 2 is the third item added, id 205, which nothing had selected before.
    ClickAt(Row(2), juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(1, display_.menuCalls);
    EXPECT_EQ(1045, display_.chosenCommand);
    ASSERT_EQ(1u, display_.menuItems.size());
    EXPECT_EQ(205, display_.menuItems[0]->GetId()) << "the right-clicked row is the selection";
    EXPECT_FALSE(list_.IsPreviewShown());
}

TEST_F(ItemsListWindowTest, PreviewOpensOnAClickAndClosesWhenThePointerLeaves)
{
    list_.SetPreviewOnClick(true);
    ClickAt(Row(1), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    ASSERT_TRUE(list_.IsPreviewShown());
    juce::CallOutBox* callOut = list_.GetPreviewCallOut();
    ASSERT_NE(nullptr, callOut);
    // The call-out has to float above the list without taking the keyboard away from it.
    EXPECT_TRUE(callOut->isAlwaysOnTop());
    EXPECT_FALSE(callOut->getWantsKeyboardFocus());
    // The call-out may hold other children too, so all its direct children are searched.
    bool previewInside = false;
    for (int i = 0; i < callOut->getNumChildComponents(); ++i)
        previewInside = previewInside || dynamic_cast<VyImagePreviewComponent*>(callOut->getChildComponent(i)) != nullptr;
    EXPECT_TRUE(previewInside);

    // Still inside the 400 x 200 list but below its rows: five rows of 20 under a header of 20 end
    // at y = 120. The long pump gives the preview time to close if it were going to.
    juce::Desktop::setMousePosition(list_.localPointToGlobal(juce::Point<int>(200, 150)));
    PumpMessages(700);
    EXPECT_TRUE(list_.IsPreviewShown()) << "the pointer is still over the list";

    // With the list at (100, 100) this is (20, 20) on the screen, outside the list.
    juce::Desktop::setMousePosition(list_.localPointToGlobal(juce::Point<int>(-80, -80)));
    EXPECT_TRUE(PumpUntil([this] { return !list_.IsPreviewShown(); }, 5000));
}

TEST_F(ItemsListWindowTest, ScreenshotOfATableWithIconsMarksAndASelectedRow)
{
    list_.setColour(ZelLookAndFeel::SelectedRowColourId, juce::Colour(0xff3870c8));
    list_.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(0xffe8eef4));
    list_.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(0xfffafafa));
    display_.markColour = juce::Colour(0xffd04020);
    // Id 203 is the fourth row, so the picture shows the selection colour between plain rows.
    list_.SelectItemById(203);
    PumpMessages(50);
    const std::filesystem::path file = SaveComponentSnapshot(list_);
    CheckScreenshotFile(file, 400, 200);
}

// A dark list whose middle column the kind gives no width: the icons in the list's text colour and
// the column as wide as its marks and texts.
TEST_F(ItemsListWindowTest, ScreenshotOfADarkTableWithMarkedGroups)
{
    // SetUp has already filled and shown the list. It is hidden and emptied before the display's
    // settings change, so no row is laid out with the old ones.
    list_.setVisible(false);
    list_.Clear();
    display_.groupPrefix = "Group of pages ";
    display_.markColour = juce::Colour(0xffd04020);
    // The display takes the default look's value for this colour id, while the next line overrides
    // the same id on the list alone. An icon painted from the wrong source would show up in the
    // screenshot.
    display_.textColour = juce::LookAndFeel::getDefaultLookAndFeel().findColour(ZelLookAndFeel::DefaultTextColourId);
    list_.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colour(0xffe8e8e8));
    list_.setColour(ZelLookAndFeel::OddRowColourId, juce::Colour(0xff3a3a3a));
    list_.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(0xff323232));
    for (const auto& [id, name] : std::vector<std::pair<int, std::wstring>>{
             {101, L"Front page"}, {102, L"Sports"}, {205, L"Weather"}, {310, L"Letters"}}) {
        CountingItem* item = new CountingItem(kListKind, id, name);
        list_.AddItem(item);
        item->Release();
    }
    list_.setVisible(true);
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(list_), 400, 200);
}

} // namespace items_list_window_test
