#pragma once
// The one place that constructs fonts and measures text.

#include <juce_graphics/juce_graphics.h>

/** The default sans-serif font, plain, at the height in pixels. */
juce::Font PlainFont(float height);
/** The default sans-serif font, bold. */
juce::Font BoldFont(float height);
/** The default sans-serif font, italic. */
juce::Font ItalicFont(float height);
/** The width of the text on one line in the font, rounded to whole pixels. */
int TextWidth(const juce::Font& font, const juce::String& text);
