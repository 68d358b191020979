/*
 * Supplies neutral defaults for a palette panel, so a subclass overrides only the sizing, set-up
 * or drag steps it needs.
 */
#include "ui/toolkit/JuceIDPanel.h"

#include "ui/toolkit/ZelLookAndFeel.h"

JuceIDPanel::JuceIDPanel() = default;

JuceIDPanel::~JuceIDPanel() = default;

juce::Point<int> JuceIDPanel::ConstrainSize(int width, int height)
{
    return {width, height};
}

void JuceIDPanel::PostInit() {}

void JuceIDPanel::paint(juce::Graphics& g)
{
    // Passing false keeps the lookup from searching parent components for the colour.
    g.fillAll(findColour(ZelLookAndFeel::WindowBackgroundColourId, false));
}

bool JuceIDPanel::WillDrag(const hs::DragStart&)
{
    return false;
}

bool JuceIDPanel::DoAddDragContent(hs::IDragDropController*)
{
    return false;
}

bool JuceIDPanel::DoMakeDragOutlineRegion(hs::SysRgn&)
{
    return false;
}
