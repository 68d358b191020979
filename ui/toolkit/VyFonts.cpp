/*
 * Builds each font from a height and one style flag, and leaves measuring to the font itself.
 */
#include "ui/toolkit/VyFonts.h"

juce::Font PlainFont(float height)
{
    return juce::Font(height, juce::Font::plain);
}

juce::Font BoldFont(float height)
{
    return juce::Font(height, juce::Font::bold);
}

juce::Font ItalicFont(float height)
{
    return juce::Font(height, juce::Font::italic);
}

int TextWidth(const juce::Font& font, const juce::String& text)
{
    return font.getStringWidth(text);
}
