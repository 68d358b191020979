#pragma once
// Told by a ZelThumbnailViewComp about clicks and the pointer.

#include <juce_gui_basics/juce_gui_basics.h>

class ZelThumbnailViewComp;

/** Listener of ZelThumbnailViewComp; called synchronously on the message thread. Every
    notification does nothing by default. */
class ZelThumbnailViewCompListener
{
public:
    virtual ~ZelThumbnailViewCompListener();

    /** A click: a press on an unselected thumbnail, or a release without a drag after a press on
        a selected one. */
    virtual void ViewCompClicked(ZelThumbnailViewComp& component, const juce::MouseEvent& event);
    virtual void ViewCompMouseEnter(ZelThumbnailViewComp& component, const juce::MouseEvent& event);
    virtual void ViewCompMouseExit(ZelThumbnailViewComp& component, const juce::MouseEvent& event);
};
