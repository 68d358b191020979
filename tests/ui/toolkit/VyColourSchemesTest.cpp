/*
 * Pins the exact ARGB value of each colour in the four toolkit colour schemes, so a changed shade
 * fails with the scheme's name and the colour's index. A second test checks a few relations
 * between the light and dark schemes, and that editing the scheme inside a look and feel leaves
 * the shared constant as it was.
 */
#include "ui/toolkit/VyColourSchemes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Scheme = juce::LookAndFeel_V4::ColourScheme;

struct SchemeRow {
    const char* name;
    // Bound to the shared scheme object, not to a copy of it.
    const Scheme& scheme;
    // windowBackground, widgetBackground, menuBackground, outline, defaultText, defaultFill,
    // highlightedText, highlightedFill, menuText.
    std::array<juce::uint32, Scheme::numColours> argb;
};

TEST(VyColourSchemesTest, EveryColourOfTheFourSchemes)
{
    const SchemeRow rows[] = {
        {"Dark", DarkColourScheme,
         {0xff323232, 0xff2a2a2a, 0xff2a2a2a, 0xff525252, 0xffffffff, 0xff555555, 0xffffffff, 0xff0059d1, 0xffffffff}},
        {"MediumDark", MediumDarkColourScheme,
         {0xff535353, 0xff454545, 0xff454545, 0xff747474, 0xffffffff, 0xff696969, 0xffffffff, 0xff0059d1, 0xffffffff}},
        {"MediumLight", MediumLightColourScheme,
         {0xffb8b8b8, 0xffdfdfdf, 0xffdfdfdf, 0xff8f8f8f, 0xff000000, 0xffdfdfdf, 0xff000000, 0xff82aedb, 0xff000000}},
        {"Light", LightColourScheme,
         {0xfff0f0f0, 0xffffffff, 0xffffffff, 0xffbdbdbd, 0xff000000, 0xffbebebe, 0xff000000, 0xffb2d7ff, 0xff000000}},
    };
    // The loop index doubles as the UIColour value, so each row must list its colours in the
    // enum's order: index 3 is the outline, 0xff525252 for Dark.
    for (const auto& row : rows)
        for (int colour = 0; colour < Scheme::numColours; ++colour)
            EXPECT_EQ(row.scheme.getUIColour(static_cast<Scheme::UIColour>(colour)).getARGB(), row.argb[colour])
                << row.name << " colour " << colour;
}

TEST(VyColourSchemesTest, LightAndDarkAreOpposites)
{
    EXPECT_EQ(LightColourScheme.getUIColour(Scheme::widgetBackground), juce::Colours::white);
    EXPECT_EQ(LightColourScheme.getUIColour(Scheme::defaultText), juce::Colours::black);
    EXPECT_EQ(DarkColourScheme.getUIColour(Scheme::defaultText), juce::Colours::white);
    EXPECT_NE(DarkColourScheme, LightColourScheme);

    // A look and feel takes a copy of the scheme it applies.
    juce::LookAndFeel_V4 lookAndFeel(MediumDarkColourScheme);
    // The getter returns a reference, so this really changes the look and feel's scheme; the
    // constant must still hold its grey outline afterwards.
    lookAndFeel.getCurrentColourScheme().setUIColour(Scheme::outline, juce::Colours::red);
    EXPECT_EQ(MediumDarkColourScheme.getUIColour(Scheme::outline).getARGB(), 0xff747474u);
}

} // namespace
