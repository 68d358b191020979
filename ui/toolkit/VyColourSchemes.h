#pragma once
// The four colour themes of the program's look and feel.

#include <juce_gui_basics/juce_gui_basics.h>

// Constant colour schemes, from dark to light; the look and feel copies the one that matches the
// host's panel colour. Built during static initialisation; do not read them from another translation
// unit's static initialiser.
extern const juce::LookAndFeel_V4::ColourScheme DarkColourScheme;
extern const juce::LookAndFeel_V4::ColourScheme MediumDarkColourScheme;
extern const juce::LookAndFeel_V4::ColourScheme MediumLightColourScheme;
extern const juce::LookAndFeel_V4::ColourScheme LightColourScheme;
