#pragma once
// The listener lists of the property widgets: order of addition, safe against the owner's deletion.

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace zel::properties::detail
{
/** Adds the listener once; null is ignored. */
template <typename Listener>
void AddListenerOnce(std::vector<Listener*>& listeners, Listener* listener)
{
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

template <typename Listener>
void RemoveListenerFrom(std::vector<Listener*>& listeners, Listener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

/** Calls every listener of the owner's list in order of addition. A listener removed during the
    calls is not called afterwards; when a listener deletes the owner (and so the list), the calls
    stop. */
template <typename Listener, typename Call>
void CallListenersWhileAlive(juce::Component& owner, const std::vector<Listener*>& listeners, Call&& call)
{
    const juce::Component::SafePointer<juce::Component> alive(&owner);
    const std::vector<Listener*> snapshot = listeners;
    for (Listener* listener : snapshot)
    {
        if (alive == nullptr)
            return;
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            call(*listener);
    }
}
} // namespace zel::properties::detail
