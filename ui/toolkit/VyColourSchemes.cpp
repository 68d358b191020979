/*
 * Defines four nine-colour themes whose values are matched to their roles purely by position, so
 * reordering them would recolour the wrong parts.
 */
#include "ui/toolkit/VyColourSchemes.h"

// Colours in the scheme's order: windowBackground, widgetBackground, menuBackground, outline,
// defaultText, defaultFill, highlightedText, highlightedFill, menuText.

const juce::LookAndFeel_V4::ColourScheme DarkColourScheme = {
    0xff323232, 0xff2a2a2a, 0xff2a2a2a, 0xff525252, 0xffffffff, 0xff555555, 0xffffffff, 0xff0059d1, 0xffffffff};

// Shares its white text and blue highlight fill with the dark scheme; only the greys are lighter.
const juce::LookAndFeel_V4::ColourScheme MediumDarkColourScheme = {
    0xff535353, 0xff454545, 0xff454545, 0xff747474, 0xffffffff, 0xff696969, 0xffffffff, 0xff0059d1, 0xffffffff};

// From here on the backgrounds are light, so all three text colours switch to black.
const juce::LookAndFeel_V4::ColourScheme MediumLightColourScheme = {
    0xffb8b8b8, 0xffdfdfdf, 0xffdfdfdf, 0xff8f8f8f, 0xff000000, 0xffdfdfdf, 0xff000000, 0xff82aedb, 0xff000000};

const juce::LookAndFeel_V4::ColourScheme LightColourScheme = {
    0xfff0f0f0, 0xffffffff, 0xffffffff, 0xffbdbdbd, 0xff000000, 0xffbebebe, 0xff000000, 0xffb2d7ff, 0xff000000};
