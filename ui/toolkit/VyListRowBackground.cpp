/*
 * Paints one row's background in a colour looked up on the list box.
 */
#include "ui/toolkit/VyListRowBackground.h"

#include "ui/toolkit/ZelLookAndFeel.h"

void PaintRowBackground(juce::Graphics& g, juce::Component* listBox, int row, int width, int height, bool selected,
                        bool highlightSelection)
{
    if (listBox == nullptr)
        return;
    juce::Colour colour;
    // A selected row without highlightSelection falls through to the striping: row 3 gets the odd
    // colour, row 4 the even one, as if it were not selected.
    if (selected && highlightSelection)
    {
        colour = listBox->findColour(ZelLookAndFeel::SelectedRowColourId, false);
        if (!listBox->hasKeyboardFocus(true))
            colour = colour.withMultipliedAlpha(0.6f);
    }
    else
    {
        colour = listBox->findColour(row % 2 != 0 ? ZelLookAndFeel::OddRowColourId : ZelLookAndFeel::EvenRowColourId,
                                     false);
    }
    g.setColour(colour);
    g.fillRect(0, 0, width, height);
}
