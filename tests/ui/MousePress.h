#pragma once
// A mouse press on a component, for driving mouse handlers directly.

#include <juce_gui_basics/juce_gui_basics.h>

/** One press without modifier keys at the component's origin, from the main mouse source, now. */
inline juce::MouseEvent PressOn(juce::Component& component)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, {}, now, 1, false);
}
