// The tab container: listeners told of the current tab (stopping when one deletes the component)
// and the tab backgrounds following the look and feel.

#include "ui/properties/ZelTabbedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/toolkit/ZelLookAndFeel.h"

namespace
{
// Checks whom the tab container tells about a new current tab and which colour its tabs take.
// ThreeTabs builds a fresh container for each test, and TabRecorder notes the indices it is told.
// Given the owning pointer, the recorder also resets it inside the callback, so the container dies
// in the middle of its own notification.
class TabRecorder : public ZelTabbedComponent::Listener
{
public:
    explicit TabRecorder(std::unique_ptr<ZelTabbedComponent>* toDelete = nullptr) : toDelete_(toDelete) {}
    void TabChanged(int newTabIndex) override
    {
        // Recorded before the reset, so the index is kept even when this call destroys the
        // component.
        tabs.push_back(newTabIndex);
        if (toDelete_ != nullptr)
            toDelete_->reset();
    }
    std::vector<int> tabs;

private:
    std::unique_ptr<ZelTabbedComponent>* toDelete_;
};

std::unique_ptr<ZelTabbedComponent> ThreeTabs()
{
    auto tabs = std::make_unique<ZelTabbedComponent>();
    // Green is neither of the colours expected later, so an untouched tab cannot pass.
    for (const char* name : {"General", "Texto", "Imagen"})
        tabs->addTab(name, juce::Colours::green, new juce::Component(), true);
    return tabs;
}

TEST(ZelTabbedComponentTest, ListenersAreToldInOrderOnce)
{
    auto tabs = ThreeTabs();
    EXPECT_EQ(tabs->getTabbedButtonBar().getOrientation(), juce::TabbedButtonBar::TabsAtTop);
    tabs->setCurrentTabIndex(1); // no listener yet
    TabRecorder first;
    TabRecorder second;
    tabs->AddListener(&first);
    tabs->AddListener(&second);
    // A second registration must not double the calls: first ends with {2, 0}, not {2, 2, 0, 0}.
    tabs->AddListener(&first);
    tabs->setCurrentTabIndex(2);
    tabs->RemoveListener(&second);
    tabs->setCurrentTabIndex(0);
    EXPECT_EQ(first.tabs, (std::vector<int>{2, 0}));
    EXPECT_EQ(second.tabs, (std::vector<int>{2}));
}

TEST(ZelTabbedComponentTest, DeletingTheComponentStopsTheCalls)
{
    auto tabs = ThreeTabs();
    TabRecorder deleting(&tabs);
    TabRecorder later;
    tabs->AddListener(&deleting);
    tabs->AddListener(&later);
    tabs->setCurrentTabIndex(2);
    EXPECT_EQ(tabs, nullptr);
    EXPECT_EQ(deleting.tabs, (std::vector<int>{2}));
    EXPECT_TRUE(later.tabs.empty());
}

TEST(ZelTabbedComponentTest, LookAndFeelChangeGivesEveryTabTheWidgetBackground)
{
    auto tabs = ThreeTabs();
    juce::LookAndFeel_V4 lookAndFeel;
    lookAndFeel.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colour(0xFF2A2A2Au));
    tabs->setLookAndFeel(&lookAndFeel);
    for (int index = 0; index < tabs->getNumTabs(); ++index)
        EXPECT_EQ(tabs->getTabBackgroundColour(index), juce::Colour(0xFF2A2A2Au)) << index;

    lookAndFeel.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colours::white);
    // The same look and feel object was altered in place, so the component has to be told.
    tabs->sendLookAndFeelChange();
    for (int index = 0; index < tabs->getNumTabs(); ++index)
        EXPECT_EQ(tabs->getTabBackgroundColour(index), juce::Colours::white) << index;
    // lookAndFeel is destroyed before tabs, so it is detached first.
    tabs->setLookAndFeel(nullptr);
}
} // namespace
