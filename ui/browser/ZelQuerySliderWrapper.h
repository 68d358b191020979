#pragma once
// The number editor of the Integer and Double query parameters.

#include <juce_gui_basics/juce_gui_basics.h>

/** A juce::Slider with an editable text box left of its buttons, as wide as the slider less 50
    pixels (none at 50 or less) and 24 high. Only the layout differs from juce::Slider. */
class ZelQuerySliderWrapper : public juce::Slider
{
public:
    ZelQuerySliderWrapper();
    ~ZelQuerySliderWrapper() override;

    void resized() override;
};
