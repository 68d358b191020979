#pragma once
// What the list box models share: finding their list box and painting a row's background.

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

/** Fills a row: a selected row (when highlighted) in colour 12, at 60 % of its alpha when neither
    the list box nor a child has the focus; other rows in 13 (odd) or 14 (even). Colours are looked
    up on the list box without inheritance. Nothing without a list box. */
void PaintRowBackground(juce::Graphics& g, juce::Component* listBox, int row, int width, int height, bool selected,
                        bool highlightSelection);
} // namespace zel::toolkit::detail
