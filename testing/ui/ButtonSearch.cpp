/*
 * Walks a component tree recursively to find a button by its name or its visible text.
 */
#include "testing/ui/ButtonSearch.h"

juce::Button* FindButton(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child))
            if (button->getName() == name || button->getButtonText() == name)
                return button;
        // A button that does not match is searched too.
        if (juce::Button* inner = FindButton(*child, name))
            return inner;
    }
    return nullptr;
}
