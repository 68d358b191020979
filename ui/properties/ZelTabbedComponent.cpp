#include "ui/properties/ZelTabbedComponent.h"

#include <algorithm>

#include "ui/toolkit/ZelLookAndFeel.h"

ZelTabbedComponent::ZelTabbedComponent() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop) {}

ZelTabbedComponent::~ZelTabbedComponent() = default;

void ZelTabbedComponent::AddListener(Listener* listener)
{
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void ZelTabbedComponent::RemoveListener(Listener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ZelTabbedComponent::currentTabChanged(int newCurrentTabIndex, const juce::String&)
{
    const juce::Component::SafePointer<ZelTabbedComponent> alive(this);
    const std::vector<Listener*> listeners = listeners_;
    for (Listener* listener : listeners)
    {
        if (alive == nullptr)
            return;
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->TabChanged(newCurrentTabIndex);
    }
}

void ZelTabbedComponent::lookAndFeelChanged()
{
    const juce::Colour background = getLookAndFeel().findColour(ZelLookAndFeel::WidgetBackgroundColourId);
    for (int index = 0; index < getNumTabs(); ++index)
        setTabBackgroundColour(index, background);
    juce::TabbedComponent::lookAndFeelChanged();
}
