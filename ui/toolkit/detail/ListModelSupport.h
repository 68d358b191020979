#pragma once
// What the list box models share: finding their list box.

#include <juce_gui_basics/juce_gui_basics.h>

namespace zel::toolkit::detail
{
/** The first Box (by dynamic type) that satisfies the match, starting at the root itself and going
    through its children recursively, last child first; null when there is none. */
template <typename Box, typename Match>
Box* FindComponent(juce::Component* root, const Match& match)
{
    if (root == nullptr)
        return nullptr;
    if (auto* box = dynamic_cast<Box*>(root); box != nullptr && match(*box))
        return box;
    for (int index = root->getNumChildComponents() - 1; index >= 0; --index)
    {
        if (Box* found = FindComponent<Box>(root->getChildComponent(index), match))
            return found;
    }
    return nullptr;
}
} // namespace zel::toolkit::detail
