#pragma once
// The picture of the asset panel and of the items list's preview call-out.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Shows a copy of the image it was made with, 300 x 300 at first: the background in look-and-feel
    colour 4, the image fitted into the bounds and centred; a null image shows the no-picture icon in
    colour 7, fitted into the bounds less 10 on every side (each size at least 0) and centred.
*/
class VyImagePreviewComponent : public juce::Component
{
public:
    explicit VyImagePreviewComponent(const juce::Image& image);
    ~VyImagePreviewComponent() override;

    void paint(juce::Graphics& g) override;

private:
    juce::Image image_;
};
