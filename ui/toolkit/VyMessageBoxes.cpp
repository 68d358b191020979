/*
 * Builds alert requests and hands them to the installed modal service, returning once the box has
 * ended. The messages and questions start from MakeRequest, then add a text block or field where
 * needed and their buttons; the questions pass the service's result back. RunModalDialog needs no
 * request and gives its dialog straight to the service.
 */
#include "ui/toolkit/VyMessageBoxes.h"

#include "ui/toolkit/FocusRestorer.h"
#include "ui/toolkit/VyModalService.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace
{
VyAlertButton FirstButton(const juce::String& text)
{
    return {text, 1, juce::KeyPress(juce::KeyPress::returnKey)};
}

// Escape gives 2, the same as pressing this button, so 0 is left for a dismissal through neither
// button.
VyAlertButton SecondButton(const juce::String& text)
{
    return {text, 2, juce::KeyPress(juce::KeyPress::escapeKey)};
}

// The text block and text field stay unset, so a box has neither unless the caller fills them in.
VyAlertRequest MakeRequest(int iconKind, const juce::String& title, const juce::String& message)
{
    VyAlertRequest request;
    request.iconKind = iconKind;
    request.title = title;
    request.message = message;
    return request;
}
} // namespace

juce::MessageBoxIconType ToAlertIconType(int iconKind)
{
    switch (iconKind)
    {
    case 1:
        return juce::MessageBoxIconType::QuestionIcon;
    case 2:
        return juce::MessageBoxIconType::WarningIcon;
    case 3:
        return juce::MessageBoxIconType::InfoIcon;
    default:
        return juce::MessageBoxIconType::NoIcon;
    }
}

int RunModalDialog(VyJuceDialogComponent& dialog, const std::wstring& title, bool resizable)
{
    return GetModalService().RunDialog(dialog, juce::String(title.c_str()), resizable);
}

void ShowMessageBox(int iconKind, const juce::String& title, const juce::String& message)
{
    // Declared first so that it lives across the whole RunAlert call and is destroyed only after
    // the box has ended.
    FocusRestorer focusRestorer;
    VyAlertRequest request = MakeRequest(iconKind, title, message);
    request.buttons = {FirstButton(TranslatedText(L"Ok"))};
    GetModalService().RunAlert(request);
}

void ShowMessageWithTextBlock(int iconKind, const juce::String& title, const juce::String& message,
                              const juce::String& textBlock)
{
    VyAlertRequest request = MakeRequest(iconKind, title, message);
    request.textBlock = textBlock;
    request.buttons = {FirstButton(TranslatedText(L"OK"))};
    GetModalService().RunAlert(request);
}

int AskForText(int iconKind, const juce::String& title, const juce::String& message, std::wstring& text)
{
    VyAlertRequest request = MakeRequest(iconKind, title, message);
    // Setting the optional is what asks for a field, so an empty text still gives an empty field.
    request.textField = juce::String(text.c_str());
    request.buttons = {FirstButton(TranslatedText(L"Ok")), SecondButton(TranslatedText(L"Cancel"))};
    const VyAlertResult result = GetModalService().RunAlert(request);
    // Assigned whatever the result is, so a caller must test for 1 before using the text as
    // confirmed.
    text = result.fieldText.toWideCharPointer();
    return result.result;
}

int AskQuestion(int iconKind, const juce::String& title, const juce::String& message,
                const juce::String& firstButton, const juce::String& secondButton)
{
    VyAlertRequest request = MakeRequest(iconKind, title, message);
    request.buttons = {FirstButton(firstButton), SecondButton(secondButton)};
    return GetModalService().RunAlert(request).result;
}

int AskYesNo(int iconKind, const juce::String& title, const juce::String& message)
{
    // Yes gives 1 and No gives 2, so a caller must compare with 1: a test for non-zero would take
    // No for Yes.
    return AskQuestion(iconKind, title, message, TranslatedText(L"Yes"), TranslatedText(L"No"));
}

int AskYesNoWithText(int iconKind, const juce::String& title, const juce::String& message,
                     const juce::String& textBlock)
{
    VyAlertRequest request = MakeRequest(iconKind, title, message);
    request.textBlock = textBlock;
    request.buttons = {FirstButton(TranslatedText(L"Yes")), SecondButton(TranslatedText(L"No"))};
    return GetModalService().RunAlert(request).result;
}
