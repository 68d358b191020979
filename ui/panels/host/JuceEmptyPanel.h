#pragma once
// What a palette window shows while its view has no component (the palettes that need a server
// session, without one).

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Fills the palette with the look and feel's window background (colour id 3) and writes one
    centred line in its text colour (id 7), word-wrapped to the width: the translated "This palette
    needs a connection to the Zel server.". Takes no clicks and no keyboard focus. Message thread
    only.
*/
class JuceEmptyPanel final : public juce::Component
{
public:
    JuceEmptyPanel();

    /** The line it shows. */
    static juce::String GetNote();

    void paint(juce::Graphics& g) override;
};
