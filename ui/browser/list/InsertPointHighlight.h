#pragma once
// The drop marker of the items list's table.

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Shown in the table while a welcome drag is over it: in opaque red a 2-pixel bar along its top
    edge when the drop goes between rows, else a 2-pixel outline around the row. 100 x 12 at first,
    always on top, lets every click through.
*/
class InsertPointHighlight : public juce::Component
{
public:
    InsertPointHighlight();
    void paint(juce::Graphics& g) override;

    int row = 0;
    bool insertBetween = true;
};
