#pragma once
// The row background that the toolkit's list and table models and the palettes' own rows share.

#include <juce_gui_basics/juce_gui_basics.h>

/** Fills a row: a selected row (when highlighted) in colour 12, at 60 % of its alpha when neither
    the list box nor a child has the focus; other rows in 13 (odd) or 14 (even). Colours are looked
    up on the list box without inheritance. Nothing without a list box. */
void PaintRowBackground(juce::Graphics& g, juce::Component* listBox, int row, int width, int height, bool selected,
                        bool highlightSelection);
