#pragma once
// The host view of a palette's panel that holds a JuceView.

#include "host/panels/PalettePanelView.h"

/**
    A palette's panel view: its size questions go to its first child widget (the palette's
    JuceView); without a child the proposal stays. The first one the host constructs brings the JUCE
    colours in step with the host's interface (UpdateColourSchemeFromHost). Host main thread only.
*/
class JucePanelView : public hs::PalettePanelView
{
public:
    explicit JucePanelView(hs::IPMUnknown* boss);
    ~JucePanelView() override;

    void ConstrainSize(hs::PMReal& width, hs::PMReal& height) override;
};
