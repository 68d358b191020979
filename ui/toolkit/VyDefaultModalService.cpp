#include "ui/toolkit/VyDefaultModalService.h"

#include "ui/toolkit/FocusRestorer.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/VyJuceDialogManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyModalDialogWindow.h"

int VyDefaultModalService::RunDialog(VyJuceDialogComponent& dialog, const juce::String& title, bool resizable)
{
    FocusRestorer focusRestorer;
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour =
        juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = resizable;

    // The window deletes itself when its modal state ends, before runModalLoop returns: only the
    // dialog component is touched afterwards. Closing it ends the run with the dialog's close result.
    juce::DialogWindow* window = new VyModalDialogWindow(dialog, options);
    window->enterModalState(true, nullptr, true);
    VyJuceDialogManager manager(window);
    dialog.SetDialogManager(&manager);
    dialog.grabKeyboardFocus();
    const int result = window->runModalLoop();
    dialog.SetDialogManager(nullptr);
    return result;
}

VyAlertResult VyDefaultModalService::RunAlert(const VyAlertRequest& request)
{
    juce::AlertWindow window(request.title, request.message, ToAlertIconType(request.iconKind), nullptr);
    window.setUsingNativeTitleBar(true);
    if (request.textBlock)
        window.addTextBlock(*request.textBlock);
    if (request.textField)
        window.addTextEditor("text", *request.textField, {}, false);
    for (const VyAlertButton& button : request.buttons)
        window.addButton(button.text, button.result, button.key, juce::KeyPress());

    VyAlertResult result;
    result.result = window.runModalLoop();
    if (request.textField)
        result.fieldText = window.getTextEditorContents("text");
    return result;
}

int VyDefaultModalService::ShowMenu(const juce::PopupMenu& menu)
{
    juce::PopupMenu shown(menu);
    return shown.show();
}
