#pragma once
// The base of every palette component shown in a host panel.

#include "ui/toolkit/VyIDJuceDragDropSourceInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    A palette's JUCE component inside a host panel. The host-side view of the panel asks it for the
    size it accepts (ConstrainSize) and, as the panel's drag source, about drags. The base accepts
    any size, starts no drag and paints itself in the look and feel's window background (colour 3,
    looked up on the panel itself). Palettes override what they need; those that also derive from
    VyPostInit build their content in PostInit, which overrides the one PostInit of both bases.
    Message thread only.
*/
class JuceIDPanel : public juce::Component, public VyIDJuceDragDropSourceInterface
{
public:
    JuceIDPanel();
    ~JuceIDPanel() override;

    /** The size accepted for the proposal, as (width, height); the base returns the proposal. */
    virtual juce::Point<int> ConstrainSize(int width, int height);
    /** Deferred set-up of the palette; empty in the base. */
    virtual void PostInit();

    void paint(juce::Graphics& g) override;

    bool WillDrag(const hs::DragStart& event) override;
    bool DoAddDragContent(hs::IDragDropController* controller) override;
    bool DoMakeDragOutlineRegion(hs::SysRgn& region) override;
};
