#include "ui/toolkit/VyModalDialogWindow.h"

#include "ui/toolkit/VyJuceDialogComponent.h"

VyModalDialogWindow::VyModalDialogWindow(VyJuceDialogComponent& dialog,
                                         const juce::DialogWindow::LaunchOptions& options)
    : juce::DialogWindow(options.dialogTitle, options.dialogBackgroundColour, options.escapeKeyTriggersCloseButton,
                         true),
      dialog_(&dialog), escapeCloses_(options.escapeKeyTriggersCloseButton)
{
    setContentNonOwned(&dialog, true);
    centreAroundComponent(options.componentToCentreAround, getWidth(), getHeight());
    setResizable(options.resizable, options.useBottomRightCornerResizer);
    setUsingNativeTitleBar(options.useNativeTitleBar);
}

VyModalDialogWindow::~VyModalDialogWindow() = default;

void VyModalDialogWindow::closeButtonPressed()
{
    exitModalState(dialog_ != nullptr ? dialog_->GetCloseResult() : 0);
}

bool VyModalDialogWindow::escapeKeyPressed()
{
    if (!escapeCloses_)
        return false;
    closeButtonPressed();
    return true;
}
