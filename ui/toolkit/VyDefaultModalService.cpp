#include "ui/toolkit/VyDefaultModalService.h"

#include "ui/toolkit/FocusRestorer.h"
#include "ui/toolkit/VyFocusWhenShown.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/VyJuceDialogManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyModalDialogWindow.h"
#include "ui/toolkit/VyModalLoopScope.h"

#include "host/runner/MainLoop.h"

namespace
{
// The answer of an alert the host's stop ends: its Escape button (Cancel, No), else none.
VyAlertResult StoppedAnswer(const VyAlertRequest& request)
{
    VyAlertResult result;
    for (const VyAlertButton& button : request.buttons) {
        if (button.key == juce::KeyPress(juce::KeyPress::escapeKey))
            result.result = button.result;
    }
    if (request.textField)
        result.fieldText = *request.textField;
    return result;
}
} // namespace

int VyDefaultModalService::RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable)
{
    // The host is stopping: the dialog is not shown and counts as cancelled (its close result:
    // the colour dialog's acceptance is 0).
    if (hs::HostStopSignalled())
        return dialog.GetCloseResult();
    FocusRestorer focusRestorer;
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = resizable;

    // The window deletes itself when its modal state ends, before the wait returns: only the
    // dialog component is touched afterwards. Closing it ends the run with the dialog's close result.
    juce::DialogWindow* window = new VyModalDialogWindow(dialog, options);
    window->enterModalState(true, nullptr, true);
    VyJuceDialogManager manager(window);
    dialog.SetDialogManager(&manager);
    dialog.grabKeyboardFocus();
    // The dialog takes the keyboard once it shows, and Return and Escape reach its buttons.
    const VyFocusWhenShown focus(*window, &dialog);
    const int result = WaitForModalState(*window);
    dialog.SetDialogManager(nullptr);
    // A stop signal ended the run (every modal loop ends with 0): cancelled, as above.
    if (hs::HostStopSignalled())
        return dialog.GetCloseResult();
    return result;
}

VyAlertResult VyDefaultModalService::RunAlert(const VyAlertRequest& request)
{
    if (hs::HostStopSignalled())
        return StoppedAnswer(request);
    juce::AlertWindow window(request.title, request.message, ToAlertIconType(request.iconKind), nullptr);
    window.setUsingNativeTitleBar(true);
    if (request.textBlock)
        window.addTextBlock(*request.textBlock);
    if (request.textField)
        window.addTextEditor("text", *request.textField, {}, false);
    for (const VyAlertButton& button : request.buttons)
        window.addButton(button.text, button.result, button.key, juce::KeyPress());

    VyAlertResult result;
    {
        const VyFocusWhenShown focus(window, nullptr);
        window.enterModalState(true);
        result.result = WaitForModalState(window);
    }
    if (hs::HostStopSignalled())
        return StoppedAnswer(request);
    if (request.textField)
        result.fieldText = window.getTextEditorContents("text");
    return result;
}

int VyDefaultModalService::ShowMenu(const juce::PopupMenu& menu)
{
    if (hs::HostStopSignalled())
        return 0;
    return ShowMenuAndWait(menu);
}
