#pragma once
// The dialog of the local login: user name and password.

#include "ui/toolkit/VyDialogButton.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    270 × 120, without the base's standard buttons: the labels "Username" and "Password", a
    single-line user name editor (starting with the login name) and a password editor showing "*",
    and the buttons "loginButton" (the default: Return presses it, once also when it has the
    keyboard) and "exitButton" (Escape presses it). The login button checks the fields and the
    password (VyLocalLoginUtils::Login): on success it records the login and ends the run with 0;
    otherwise a warning box says why and the dialog stays open. The cancel button ends the run with
    1. The texts are taken as typed. Message thread only.
*/
class VyLocalLoginDialog final : public VyJuceDialogComponent, public juce::TextEditor::Listener
{
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 120;
    static constexpr int kLoggedIn = 0;
    static constexpr int kCancelled = 1;

    VyLocalLoginDialog();
    ~VyLocalLoginDialog() override;

    void resized() override;
    void buttonClicked(juce::Button* button) override;

    /** Whether the login button logged the user in. Closing the window (its close button, Escape)
        also ends the run with 0, so the result alone does not tell a login. */
    bool HasLoggedIn() const { return loggedIn_; }

    juce::TextEditor& GetUserNameEditor() { return userEditor_; }
    juce::TextEditor& GetPasswordEditor() { return passwordEditor_; }

private:
    void TryLogin();

    juce::Label userLabel_;
    juce::TextEditor userEditor_;
    juce::Label passwordLabel_;
    juce::TextEditor passwordEditor_;
    VyDialogButton loginButton_;
    VyDialogButton exitButton_;
    bool loggedIn_ = false;
};
