#include "ui/toolkit/VyModalDialogWindow.h"

#include "ui/toolkit/VyJuceDialogComponent.h"

VyModalDialogWindow::VyModalDialogWindow(VyJuceDialogComponent& dialog,
                                         const juce::DialogWindow::LaunchOptions& options)
    : juce::DialogWindow(options.dialogTitle, options.dialogBackgroundColour, options.escapeKeyTriggersCloseButton,
                         true),
      dialog_(&dialog), escapeCloses_(options.escapeKeyTriggersCloseButton)
{
    // The title bar first: the window is then sized to the dialog with the frame it will keep (set
    // later, the toolkit's own title bar and border, gone, would leave their room to the dialog).
    setUsingNativeTitleBar(options.useNativeTitleBar);
    setContentNonOwned(&dialog, true);
    centreAroundComponent(options.componentToCentreAround, getWidth(), getHeight());
    setResizable(options.resizable, options.useBottomRightCornerResizer);
    // The window system's focus event may come after the dialog's first field took the keyboard
    // (the toolkit reads it only with the next event, often the first key typed): a window that
    // wants the keyboard itself would take it from the field then, and the typed keys would be
    // lost. Not wanting it, the window leaves the keyboard where it is inside, or hands it to its
    // first component that wants it; keys the components leave still reach the window.
    setWantsKeyboardFocus(false);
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
