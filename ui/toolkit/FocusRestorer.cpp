/*
 * Holds the focused component by weak reference, which reads null once that component is deleted.
 */
#include "ui/toolkit/FocusRestorer.h"

FocusRestorer::FocusRestorer() : focused_(juce::Component::getCurrentlyFocusedComponent()) {}

FocusRestorer::~FocusRestorer()
{
    juce::Component* component = focused_.get();
    if (component != nullptr && !component->isCurrentlyBlockedByAnotherModalComponent())
        component->grabKeyboardFocus();
}
