/*
 * Paints a bar or a frame, choosing by insertBetween at each paint; whoever shows it sets its
 * bounds.
 */
#include "ui/browser/list/InsertPointHighlight.h"

InsertPointHighlight::InsertPointHighlight()
{
    setSize(100, 12);
    setAlwaysOnTop(true);
    setInterceptsMouseClicks(false, false);
}

void InsertPointHighlight::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xFFFF0000));
    if (insertBetween) {
        g.fillRect(0, 0, getWidth(), 2);
        return;
    }
    g.drawRect(getLocalBounds(), 2);
}
