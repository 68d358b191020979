#pragma once
// Modal dialogs and the program's message boxes and questions.

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class VyJuceDialogComponent;

// Every function here runs through the installed modal service (VyModalService) on the message
// thread. Icon kinds: 1 question, 2 warning, 3 information; any other value shows no icon. Titles
// and messages come translated; the button texts are translated here. The question functions
// return 1 for the first button, 2 for the second and 0 when the box is dismissed otherwise.

/** JUCE's icon type of a program icon kind. */
juce::MessageBoxIconType ToAlertIconType(int iconKind);

/** Runs the dialog modally in a window with the title: 1 when accepted, 0 when cancelled or closed.
    The dialog is not deleted and can be read afterwards. */
int RunModalDialog(VyJuceDialogComponent& dialog, const std::wstring& title, bool resizable);

/** A message with the button "Ok"; gives the keyboard focus back to whoever had it. */
void ShowMessageBox(int iconKind, const juce::String& title, const juce::String& message);

/** A message, a text block under it and the button "OK". */
void ShowMessageWithTextBlock(int iconKind, const juce::String& title, const juce::String& message,
                              const juce::String& textBlock);

/** A message with a one-line field "text" starting with the text, and "Ok" and "Cancel". The field's
    contents are copied back into the text however the box ends. */
int AskForText(int iconKind, const juce::String& title, const juce::String& message, std::wstring& text);

/** A message with two buttons: the first answers Return, the second Escape. */
int AskQuestion(int iconKind, const juce::String& title, const juce::String& message,
                const juce::String& firstButton, const juce::String& secondButton);

/** AskQuestion with "Yes" and "No". */
int AskYesNo(int iconKind, const juce::String& title, const juce::String& message);

/** A message, a text block and "Yes" and "No". */
int AskYesNoWithText(int iconKind, const juce::String& title, const juce::String& message,
                     const juce::String& textBlock);
