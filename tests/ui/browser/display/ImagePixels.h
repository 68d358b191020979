#pragma once
// Pixel counts of images that display tests paint into.

#include <juce_graphics/juce_graphics.h>

namespace display_test {

/// How many pixels of the columns fromX ... toX - 1, over the whole height, have the colour.
inline int CountPixels(const juce::Image& image, int fromX, int toX, juce::Colour colour)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = fromX; x < toX; ++x)
            count += image.getPixelAt(x, y) == colour ? 1 : 0;
    return count;
}

} // namespace display_test
