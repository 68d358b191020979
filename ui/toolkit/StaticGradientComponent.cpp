/*
 * Paints a gradient that depends on the size, so resized rebuilds it and paint only reuses it.
 */
#include "ui/toolkit/StaticGradientComponent.h"

StaticGradientComponent::StaticGradientComponent() = default;

StaticGradientComponent::~StaticGradientComponent() = default;

void StaticGradientComponent::paint(juce::Graphics& g)
{
    g.setGradientFill(gradient_);
    g.fillAll();
}

void StaticGradientComponent::resized()
{
    // At 100 by 2 the centre is (50, 1) and the radius about 50.
    gradient_ = juce::ColourGradient(colour_, static_cast<float>(getWidth()) / 2.0f,
                                     static_cast<float>(getHeight()) / 2.0f, colour_.withAlpha(0.0f), 0.0f, 0.0f, true);
}
