#pragma once
// The modal colour dialog, alpha channel included.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

/**
    A dialog (no standard buttons of the base) with a juce::ColourSelector that offers the alpha
    channel, and its own OK and Cancel. Unlike the base, OK ends the run with 0 and Cancel, Escape and
    the window's close button with 1 (so does a run the host cancels): callers read GetColour when
    the run gives 0. Outside a run
    (no dialog manager) the buttons do nothing. Message thread only; not copyable.
*/
class VyColourSelectorDialog : public VyJuceDialogComponent
{
public:
    explicit VyColourSelectorDialog(juce::Colour initialColour);
    ~VyColourSelectorDialog() override;

    juce::Colour GetColour() const;
    juce::ColourSelector& GetSelector();
    juce::TextButton& GetDialogOkButton();
    juce::TextButton& GetDialogCancelButton();

    /** 1: closing the window, or a run cancelled from outside, cancels. */
    int GetCloseResult() const override;
    /** 0: the dialog's OK. */
    int GetAcceptResult() const override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<juce::ColourSelector> selector_;
    std::unique_ptr<juce::TextButton> okButton_;
    std::unique_ptr<juce::TextButton> cancelButton_;

    JUCE_DECLARE_NON_COPYABLE(VyColourSelectorDialog)
};
