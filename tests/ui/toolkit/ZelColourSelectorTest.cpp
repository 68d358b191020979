/*
 * Checks two ways of picking a colour: a panel that reports to registered listeners, and a dialog
 * that ends through its manager with a result number. The tests call buttonClicked directly with
 * the component's own button, so the handlers run inside that call. Recording classes store what
 * they are told in vectors, which the tests then compare. The other cases fix the layout, the
 * names, the visible sliders and how the dialog keeps its colour.
 */
#include "ui/toolkit/VyColourSelectorDialog.h"
#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/ZelColourSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
// One notification as a listener got it. A cancellation carries no colour, so the field then holds
// the default, transparent black.
struct ColourCall
{
    int listener;
    bool selected;
    juce::Colour colour;
};

// Several listeners can share one vector, whose order is then the order of the calls. It is held
// by reference and must outlive them.
class ColourRecordingListener : public ZelColourSelector::Listener
{
public:
    ColourRecordingListener(int id, std::vector<ColourCall>& calls) : id_(id), calls_(calls) {}

    void ColourSelected(juce::Colour colour) override
    {
        // Recorded before the hook runs, so the entry is kept even when the hook destroys the
        // panel that is calling.
        calls_.push_back({id_, true, colour});
        if (onCall)
            onCall();
    }
    void SelectionCancelled() override
    {
        calls_.push_back({id_, false, {}});
        if (onCall)
            onCall();
    }

    std::function<void()> onCall;

private:
    int id_;
    std::vector<ColourCall>& calls_;
};

// Walks the whole tree below the selector. A slider counts by its own visible flag, since a hidden
// one can still exist as a child.
int VisibleColourSliders(juce::Component& selector)
{
    int count = 0;
    std::function<void(juce::Component&)> visit = [&](juce::Component& c) {
        for (juce::Component* child : c.getChildren())
        {
            if (dynamic_cast<juce::Slider*>(child) != nullptr && child->isVisible())
                ++count;
            visit(*child);
        }
    };
    visit(selector);
    return count;
}

TEST(ZelColourSelectorTest, OkStopsAtTheListenerThatDeletesThePanel)
{
    std::vector<ColourCall> calls;
    auto panel = std::make_unique<ZelColourSelector>();
    ColourRecordingListener first(1, calls);
    ColourRecordingListener second(2, calls);
    first.onCall = [&] { panel.reset(); }; // as the call-out closing would
    panel->AddListener(&first);
    panel->AddListener(&first); // a second registration is ignored
    panel->AddListener(nullptr);
    panel->AddListener(&second);
    panel->SetColour(juce::Colour(0xFF102030u), juce::dontSendNotification);

    // The hook empties the unique_ptr while buttonClicked is still running, so the call goes
    // through a plain pointer, which must not be used afterwards.
    ZelColourSelector* raw = panel.get();
    raw->buttonClicked(&raw->GetOkButton());

    // One entry means the second listener was not reached once the panel was gone. The assertion
    // stops the test before calls[0] is read from an empty vector.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].listener, 1);
    EXPECT_TRUE(calls[0].selected);
    EXPECT_EQ(calls[0].colour, juce::Colour(0xFF102030u));
    EXPECT_EQ(panel, nullptr);
}

TEST(ZelColourSelectorTest, CancelTellsEveryListenerAndThePanelStays)
{
    std::vector<ColourCall> calls;
    ZelColourSelector panel;
    ColourRecordingListener first(1, calls);
    ColourRecordingListener second(2, calls);
    panel.AddListener(&first);
    panel.AddListener(&second);
    panel.buttonClicked(&panel.GetCancelButton());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].selected);
    EXPECT_EQ(calls[1].listener, 2);
    EXPECT_FALSE(calls[1].selected);
}

TEST(ZelColourSelectorTest, LayoutNamesAndNoAlphaSlider)
{
    ZelColourSelector panel;
    panel.setSize(300, 400);
    // The selector leaves a strip of 400 - 364 = 36 pixels; the 24-pixel buttons at 370 end at
    // 394, with 6 above and 6 below.
    EXPECT_EQ(panel.GetSelector().getBounds(), juce::Rectangle<int>(0, 0, 300, 364));
    EXPECT_EQ(panel.GetOkButton().getBounds(), juce::Rectangle<int>(60, 370, 100, 24));
    EXPECT_EQ(panel.GetCancelButton().getBounds(), juce::Rectangle<int>(180, 370, 100, 24));
    EXPECT_EQ(panel.GetOkButton().getName(), "btOk");
    EXPECT_EQ(panel.GetCancelButton().getName(), "btCancel");
    EXPECT_EQ(panel.GetOkButton().getButtonText(), "Ok");
    EXPECT_EQ(VisibleColourSliders(panel.GetSelector()), 3); // red, green, blue

    VyColourSelectorDialog dialog(juce::Colours::red);
    EXPECT_EQ(VisibleColourSliders(dialog.GetSelector()), 4); // alpha too
}

// Only notes the result and closes nothing, so one dialog can be clicked twice in a row.
class ColourRecordingManager : public VyDialogManager
{
public:
    void EndDialog(int result) override { results.push_back(result); }

    std::vector<int> results;
};

TEST(VyColourSelectorDialogTest, OkEndsWithZeroCancelWithOneAndNothingWithoutAManager)
{
    VyColourSelectorDialog dialog(juce::Colours::blue);
    dialog.buttonClicked(&dialog.GetDialogOkButton()); // not running: ignored
    dialog.buttonClicked(&dialog.GetDialogCancelButton());

    ColourRecordingManager manager;
    dialog.SetDialogManager(&manager);
    dialog.buttonClicked(&dialog.GetDialogOkButton());
    dialog.buttonClicked(&dialog.GetDialogCancelButton());
    // The manager is declared after the dialog and so destroyed before it; detaching keeps the
    // dialog from holding a dangling pointer.
    dialog.SetDialogManager(nullptr);
    // Exactly two results: the clicks made before a manager was set were dropped, not kept for
    // later.
    EXPECT_EQ(manager.results, (std::vector<int>{0, 1}));
    // Closing this dialog gives the same number as Cancel, while the base class gives 0.
    EXPECT_EQ(dialog.GetCloseResult(), 1);
    EXPECT_EQ(VyJuceDialogComponent(3).GetCloseResult(), 0);
}

TEST(VyColourSelectorDialogTest, LayoutColourAndTransparentBackground)
{
    VyColourSelectorDialog dialog(juce::Colour(0x80336699u));
    EXPECT_EQ(dialog.getWidth(), 300);
    EXPECT_EQ(dialog.getHeight(), 400);
    // Here the strip is 400 - 356 = 44 pixels, and the buttons from 366 to 390 have 10 above and
    // 10 below.
    EXPECT_EQ(dialog.GetSelector().getBounds(), juce::Rectangle<int>(0, 0, 300, 356));
    EXPECT_EQ(dialog.GetDialogOkButton().getBounds(), juce::Rectangle<int>(40, 366, 110, 24));
    EXPECT_EQ(dialog.GetDialogCancelButton().getBounds(), juce::Rectangle<int>(170, 366, 110, 24));
    EXPECT_EQ(dialog.GetOkButton(), nullptr); // the base places no buttons
    EXPECT_EQ(dialog.GetColour(), juce::Colour(0x80336699u));
    EXPECT_EQ(dialog.GetSelector().findColour(juce::ColourSelector::backgroundColourId), juce::Colour(0u));

    // No change message is sent, yet GetColour must return the new value, so it cannot depend on
    // being notified.
    dialog.GetSelector().setCurrentColour(juce::Colour(0x40FF8000u), juce::dontSendNotification);
    EXPECT_EQ(dialog.GetColour(), juce::Colour(0x40FF8000u)); // alpha kept
}
} // namespace
