#pragma once
// The scrolling area of the thumbnail grid.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    An opaque viewport filled with the widget background colour (looked up on itself), owning a
    plain content component; neither wants keyboard focus. Message thread only. Not copyable.
*/
class ZelThumbnailsViewport : public juce::Viewport
{
public:
    ZelThumbnailsViewport();
    ~ZelThumbnailsViewport() override;

    ZelThumbnailsViewport(const ZelThumbnailsViewport&) = delete;
    ZelThumbnailsViewport& operator=(const ZelThumbnailsViewport&) = delete;

    void paint(juce::Graphics& g) override;
};
