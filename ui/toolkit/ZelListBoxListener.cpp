/*
 * Empty bodies let a listener override just the notification it needs.
 */
#include "ui/toolkit/ZelListBoxListener.h"

void ZelListBoxListener::FocusGained(juce::Component::FocusChangeType, ZelListBox*)
{
}

void ZelListBoxListener::FocusLost(juce::Component::FocusChangeType, ZelListBox*)
{
}
