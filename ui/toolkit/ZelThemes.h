#pragma once
// The look and feel's four built-in themes, from darkest to lightest.

#include "ui/toolkit/VyColourSchemes.h"

// The plug-in shell picks one of these from the host's interface brightness. They are the colour
// schemes of VyColourSchemes under the look and feel's names; the order is dark first, so a
// brightness numbered from light to dark must not index it.
inline const juce::LookAndFeel_V4::ColourScheme& ZelThemeDark = DarkColourScheme;
inline const juce::LookAndFeel_V4::ColourScheme& ZelThemeMediumDark = MediumDarkColourScheme;
inline const juce::LookAndFeel_V4::ColourScheme& ZelThemeMediumLight = MediumLightColourScheme;
inline const juce::LookAndFeel_V4::ColourScheme& ZelThemeLight = LightColourScheme;
