#pragma once
// The interface through which a dialog ends its own modal run.

/** Ends the modal run of the dialog it was given to. Implemented for JUCE windows by
    VyJuceDialogManager and by test services that run dialogs without a window. */
class VyDialogManager
{
public:
    virtual ~VyDialogManager() = default;

    /** Ends the run with the result (1 accepted, 0 cancelled). */
    virtual void EndDialog(int result) = 0;
};
