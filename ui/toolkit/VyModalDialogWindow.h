#pragma once
// The window in which the default modal service runs a dialog.

#include <juce_gui_basics/juce_gui_basics.h>

class VyJuceDialogComponent;

/**
    A juce::DialogWindow showing a dialog it does not own. Escape (when the options let it close the
    window) and the close button end the modal state with the dialog's close result, where JUCE's own
    window only hides itself (which ends the run with 0). The window never holds the keyboard focus
    itself: it is always on a component of the dialog that wants it. Message thread only; not
    copyable.
*/
class VyModalDialogWindow : public juce::DialogWindow
{
public:
    VyModalDialogWindow(VyJuceDialogComponent& dialog, const juce::DialogWindow::LaunchOptions& options);
    ~VyModalDialogWindow() override;

    void closeButtonPressed() override;

protected:
    bool escapeKeyPressed() override;

private:
    juce::Component::SafePointer<VyJuceDialogComponent> dialog_;
    const bool escapeCloses_;

    JUCE_DECLARE_NON_COPYABLE(VyModalDialogWindow)
};
