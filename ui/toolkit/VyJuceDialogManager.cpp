/*
 * Ends a dialog's modal run by handing its result to the window.
 */
#include "ui/toolkit/VyJuceDialogManager.h"

VyJuceDialogManager::VyJuceDialogManager(juce::Component* window) : window_(window) {}

void VyJuceDialogManager::EndDialog(int result)
{
    if (window_ != nullptr)
        window_->exitModalState(result);
}
