#pragma once
// Finds a button inside a component tree, as a test sees it on screen.

#include <juce_gui_basics/juce_gui_basics.h>

/** The first button below the parent (depth first) whose component name or text is the name;
    null when there is none. */
juce::Button* FindButton(juce::Component& parent, const juce::String& name);
