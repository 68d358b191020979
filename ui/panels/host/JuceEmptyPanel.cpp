/*
 * Paints a translated note, centred on the window background, in a panel that lets mouse clicks
 * through.
 */
#include "ui/panels/host/JuceEmptyPanel.h"

#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelLookAndFeel.h"

JuceEmptyPanel::JuceEmptyPanel()
{
    setName("EmptyPalette");
    setOpaque(true);
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
}

juce::String JuceEmptyPanel::GetNote()
{
    return TranslatedText(L"This palette needs a connection to the Zel server.");
}

void JuceEmptyPanel::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WindowBackgroundColourId));
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    g.setFont(juce::Font(14.0f));
    const juce::Rectangle<int> area = getLocalBounds().reduced(12);
    // Allows one line per 16 pixels: a height of 200 leaves 176, so 11 lines. A very low panel
    // still gets one.
    g.drawFittedText(GetNote(), area, juce::Justification::centred, std::max(1, area.getHeight() / 16), 1.0f);
}
