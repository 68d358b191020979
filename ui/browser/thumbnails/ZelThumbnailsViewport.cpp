/*
 * Sets up the scrolling area around an empty content component and paints its background.
 */
#include "ui/browser/thumbnails/ZelThumbnailsViewport.h"

#include "ui/toolkit/ZelLookAndFeel.h"

ZelThumbnailsViewport::ZelThumbnailsViewport()
{
    setOpaque(true);
    setWantsKeyboardFocus(false);
    auto content = std::make_unique<juce::Component>();
    content->setWantsKeyboardFocus(false);
    // Passing true makes the viewport delete the content, hence the release.
    setViewedComponent(content.release(), true);
}

ZelThumbnailsViewport::~ZelThumbnailsViewport() = default;

void ZelThumbnailsViewport::paint(juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId, false));
}
