/*
 * Builds the key under which a component's layout is stored from the component IDs along its
 * parent chain.
 */
#include "ui/browser/ZelComponentStatus.h"

#include <juce_gui_basics/juce_gui_basics.h>

ZelComponentStatus::ZelComponentStatus(juce::Component* owner) : owner_(owner) {}

ZelComponentStatus::~ZelComponentStatus() = default;

std::wstring ZelComponentStatus::GetStatusKey() const
{
    return owner_ != nullptr ? BuildStatusKey(*owner_, nullptr) : std::wstring();
}

std::wstring ZelComponentStatus::BuildStatusKey(const juce::Component& owner, const juce::Component* start)
{
    juce::String key = owner.getComponentID();
    for (const juce::Component* step = start != nullptr ? start : owner.getParentComponent(); step != nullptr;
         step = step->getParentComponent()) {
        // Each ID goes in front, so the outermost comes first: "C" becomes "B/C", then "A/B/C".
        // Ancestors without an ID are skipped.
        if (step->getComponentID().isNotEmpty())
            key = step->getComponentID() + "/" + key;
    }
    return key.toWideCharPointer();
}
