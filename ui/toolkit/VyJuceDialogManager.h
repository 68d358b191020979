#pragma once
// Ends the modal run of a dialog shown in a JUCE window.

#include "ui/toolkit/VyDialogManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The manager of a dialog that runs in a JUCE window: EndDialog takes the window out of its modal
    state with the result. The window is not owned; a window that is gone (or none) makes EndDialog
    do nothing. Message thread only. */
class VyJuceDialogManager : public VyDialogManager
{
public:
    explicit VyJuceDialogManager(juce::Component* window);

    void EndDialog(int result) override;

private:
    juce::Component::SafePointer<juce::Component> window_;
};
