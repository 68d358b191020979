/*
 * Checks how the query selector, a combo box with a refresh button, reports to its listeners. A
 * recording listener stores each call, and the tests compare the records after driving the child
 * controls directly. Selections made through the combo box with a notification must arrive, while
 * those set through the selector's own setter must stay silent. The refresh test needs a running
 * message loop, because a triggered click is delivered later.
 */
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/QuerySelectorCompListener.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class SelectorRecordingListener : public QuerySelectorCompListener
{
public:
    void QuerySelected(int queryId) override { selected.push_back(queryId); }
    void RefreshRequested(juce::ModifierKeys modifiers) override { refreshes.push_back(modifiers); }

    std::vector<int> selected;
    std::vector<juce::ModifierKeys> refreshes;
};

struct SelectorFixture
{
    SelectorFixture()
    {
        selector.GetQueriesComboBox().addItem("First", 11);
        selector.GetQueriesComboBox().addItem("Second", 12);
        selector.AddListener(&listener);
        // If the second registration counted, each selection would be recorded twice and the exact
        // comparisons in the tests would fail.
        selector.AddListener(&listener); // once only
        selector.AddListener(nullptr);
    }

    QuerySelectorComp selector;
    SelectorRecordingListener listener;
};

TEST(QuerySelectorCompTest, OnlyChangesOfTheUserAreReported)
{
    SelectorFixture f;
    juce::ComboBox& box = f.selector.GetQueriesComboBox();
    EXPECT_EQ(box.getName(), "Queries");
    box.setSelectedId(12, juce::sendNotificationSync);
    box.setSelectedId(12, juce::sendNotificationSync); // already selected: no change
    EXPECT_EQ(f.listener.selected, (std::vector<int>{12}));
    EXPECT_EQ(f.selector.GetSelectedQueryId(), 12);

    f.selector.SetSelectedQueryId(11); // no notification
    EXPECT_EQ(box.getSelectedId(), 11);
    // The selector keeps the id apart from the box: 99 has no entry, so the box shows 0 while
    // GetSelectedQueryId still answers 99.
    f.selector.SetSelectedQueryId(99); // not listed: visible selection cleared, id kept
    EXPECT_EQ(box.getSelectedId(), 0);
    EXPECT_EQ(f.selector.GetSelectedQueryId(), 99);
    EXPECT_EQ(f.listener.selected, (std::vector<int>{12}));
}

TEST(QuerySelectorCompTest, RefreshCarriesTheModifiersOfTheClick)
{
    SelectorFixture f;
    ZelButtonIcon& refresh = f.selector.GetRefreshButton();
    EXPECT_EQ(refresh.getButtonText(), "Refresh");
    EXPECT_EQ(refresh.GetIconInset(), 3); // icon type 0

    const juce::ModifierKeys saved = juce::ModifierKeys::currentModifiers;
    // Simulates a held Ctrl key. It must stay set until the click has been handled, because
    // triggerClick only posts the click.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    refresh.triggerClick();
    // Waits at most 200 rounds of 10 ms, about two seconds, and stops at the first report.
    for (int i = 0; i < 200 && f.listener.refreshes.empty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    // Restored before the assertion, which may leave the test, so the global state does not leak
    // into later tests.
    juce::ModifierKeys::currentModifiers = saved;
    ASSERT_EQ(f.listener.refreshes.size(), 1u);
    EXPECT_TRUE(f.listener.refreshes[0].isCtrlDown());

    // A click from a button that is not the selector's own must not count as a refresh.
    juce::TextButton stranger("other");
    f.selector.buttonClicked(&stranger);
    EXPECT_EQ(f.listener.refreshes.size(), 1u);
}

TEST(QuerySelectorCompTest, Layout)
{
    QuerySelectorComp selector;
    selector.setSize(300, 24);
    // The button is a square of the height at the right edge, 300 - 24 = 276; a gap of 4 leaves
    // 272 for the box.
    EXPECT_EQ(selector.GetQueriesComboBox().getBounds(), juce::Rectangle<int>(0, 0, 272, 24));
    EXPECT_EQ(selector.GetRefreshButton().getBounds(), juce::Rectangle<int>(276, 0, 24, 24));
}
} // namespace
