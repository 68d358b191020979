#pragma once
// A line that fades out towards both ends: the calendar's separators.

#include <juce_gui_basics/juce_gui_basics.h>

/** Fills itself with a radial gradient from opaque black at its centre to transparent at its
    top-left corner. Message thread only. */
class StaticGradientComponent : public juce::Component
{
public:
    StaticGradientComponent();
    ~StaticGradientComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::ColourGradient gradient_;
    juce::Colour colour_{0xFF000000u};
};
