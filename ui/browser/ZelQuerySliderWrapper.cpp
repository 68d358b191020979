#include "ui/browser/ZelQuerySliderWrapper.h"

#include <algorithm>

ZelQuerySliderWrapper::ZelQuerySliderWrapper() = default;

ZelQuerySliderWrapper::~ZelQuerySliderWrapper() = default;

void ZelQuerySliderWrapper::resized()
{
    // Setting the same style again changes nothing, so this does not recurse.
    setTextBoxStyle(juce::Slider::TextBoxLeft, false, std::max(getWidth() - 50, 0), 24);
    juce::Slider::resized();
}
