#pragma once
// Told by a ZelThumbnailsPanel about selection changes and clicks.

#include <juce_gui_basics/juce_gui_basics.h>

class ZelThumbnailViewComp;

/** Listener of ZelThumbnailsPanel; called synchronously on the message thread, on a click first
    ThumbnailsSelectionChanged, then ThumbnailClicked. Both do nothing by default. */
class ZelThumbnailsPanelListener
{
public:
    virtual ~ZelThumbnailsPanelListener();

    virtual void ThumbnailsSelectionChanged();
    virtual void ThumbnailClicked(ZelThumbnailViewComp& component, const juce::MouseEvent& event);
};
