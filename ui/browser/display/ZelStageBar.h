#pragma once
// The bar that shows how an item's pages spread over the page stages.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

#include "ui/browser/ZelItem.h"

/**
    Paints the percentage of pages in the final stage and a bar of one segment per stage entry.
    Entries whose stage maps (clamp) to the final stage count as done; the others are drawn in list
    order, each count x W / T wide, the done pages last in the final stage's colour, where T is the
    total page count and W the box width less 44 (the percentage's place). Nothing is drawn when T
    is 0; only the percentage when W is not positive.
*/
class ZelStageBar
{
public:
    /** The page stages of one configuration unit. */
    struct Stages
    {
        int finalStage = 0;
        std::function<int(int stageId)> clamp;
        std::function<juce::Colour(int stageId)> colour;
    };

    /** The unit's stages from ZelCEManager (colours drawn opaque). */
    static Stages FromCEManager(int ceId);

    static void Paint(juce::Graphics& g, juce::Rectangle<int> box, const std::vector<ZelItem::PageStageInfo>& entries,
                      const Stages& stages);
};
