/*
 * Passes JUCE's tab changes on to the listeners and recolours the existing tabs whenever the look
 * and feel changes.
 */
#include "ui/properties/ZelTabbedComponent.h"

#include "ui/properties/detail/ComponentListeners.h"
#include "ui/toolkit/ZelLookAndFeel.h"

ZelTabbedComponent::ZelTabbedComponent() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop) {}

ZelTabbedComponent::~ZelTabbedComponent() = default;

void ZelTabbedComponent::AddListener(Listener* listener)
{
    zel::properties::detail::AddListenerOnce(listeners_, listener);
}

void ZelTabbedComponent::RemoveListener(Listener* listener)
{
    zel::properties::detail::RemoveListenerFrom(listeners_, listener);
}

// Nothing may touch the component after this call, because a listener may have deleted it.
void ZelTabbedComponent::currentTabChanged(int newCurrentTabIndex, const juce::String&)
{
    zel::properties::detail::CallListenersWhileAlive(*this, listeners_,
                                                     [&](Listener& listener) { listener.TabChanged(newCurrentTabIndex); });
}

void ZelTabbedComponent::lookAndFeelChanged()
{
    // JUCE stores the background per tab, so a new look and feel reaches existing tabs only
    // through this loop.
    const juce::Colour background = getLookAndFeel().findColour(ZelLookAndFeel::WidgetBackgroundColourId);
    for (int index = 0; index < getNumTabs(); ++index)
        setTabBackgroundColour(index, background);
    juce::TabbedComponent::lookAndFeelChanged();
}
