/*
 * Asks for a user name and password and reports the result through the dialog manager. The
 * constructor wires the editors and buttons to this object, buttonClicked sends the login button
 * to TryLogin, and TryLogin either shows a warning and leaves the dialog open or records the login
 * and ends the run. The login state is shared through the ZelLoginData and VyLocalLoginUtils
 * singletons.
 */
#include "ui/session/VyLocalLoginDialog.h"

#include "session/ZelLoginData.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace {

constexpr int kLoginWarningIcon = 2;

void ShowLoginError(const wchar_t* messageId)
{
    ShowMessageBox(kLoginWarningIcon, "Error", TranslatedText(messageId));
}

} // namespace

VyLocalLoginDialog::VyLocalLoginDialog()
    : VyJuceDialogComponent(0),
      userLabel_("Username", TranslatedText(L"Username:")),
      passwordLabel_("Password", TranslatedText(L"Password:")),
      passwordEditor_(juce::String(), static_cast<juce::juce_wchar>('*')),
      loginButton_(TranslatedText(L"OK")),
      exitButton_(TranslatedText(L"Cancel"))
{
    userEditor_.setMultiLine(false);
    // The false keeps the editor from sending a text-change message for this initial value.
    userEditor_.setText(juce::String(ZelLoginData::GetInstance().GetLoginName().c_str()), false);
    passwordEditor_.setMultiLine(false);
    userEditor_.addListener(this);
    passwordEditor_.addListener(this);
    loginButton_.setName("loginButton");
    exitButton_.setName("exitButton");
    // The login button is the default one: Return presses it; Escape presses the other.
    loginButton_.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    exitButton_.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    loginButton_.addListener(this);
    exitButton_.addListener(this);
    addAndMakeVisible(userLabel_);
    addAndMakeVisible(userEditor_);
    addAndMakeVisible(passwordLabel_);
    addAndMakeVisible(passwordEditor_);
    addAndMakeVisible(loginButton_);
    addAndMakeVisible(exitButton_);
    // Stays last: setSize calls resized, which places the children set up above.
    setSize(kWidth, kHeight);
}

// Unregisters while the child components still exist; they are destroyed after this body.
VyLocalLoginDialog::~VyLocalLoginDialog()
{
    loginButton_.removeListener(this);
    exitButton_.removeListener(this);
    userEditor_.removeListener(this);
    passwordEditor_.removeListener(this);
}

void VyLocalLoginDialog::resized()
{
    userLabel_.setBounds(10, 10, 110, 24);
    userEditor_.setBounds(110, 10, 150, 24);
    passwordLabel_.setBounds(10, 44, 110, 24);
    passwordEditor_.setBounds(110, 44, 150, 24);
    // At 270 by 120 the buttons start at x 90 and 180, both at y 86, which leaves 10 pixels free
    // at the right and bottom.
    loginButton_.setBounds(getWidth() - 180, getHeight() - 34, 80, 24);
    exitButton_.setBounds(getWidth() - 90, getHeight() - 34, 80, 24);
    VyJuceDialogComponent::resized();
}

void VyLocalLoginDialog::buttonClicked(juce::Button* button)
{
    if (button == &loginButton_) {
        TryLogin();
    } else if (button == &exitButton_) {
        if (VyDialogManager* manager = GetDialogManager())
            manager->EndDialog(kCancelled);
    } else {
        VyJuceDialogComponent::buttonClicked(button);
    }
}

void VyLocalLoginDialog::TryLogin()
{
    // The text is copied within the statement because the pointer belongs to a temporary string.
    const std::wstring userName = userEditor_.getText().toWideCharPointer();
    const std::wstring password = passwordEditor_.getText().toWideCharPointer();
    if (userName.empty()) {
        ShowLoginError(L"The user name can't empty.");
        return;
    }
    if (password.empty()) {
        ShowLoginError(L"The password can't empty.");
        return;
    }
    VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    if (!login.Login(userName, password)) {
        ShowLoginError(L"Invalid password.");
        return;
    }
    // Nothing is recorded until Login has accepted the pair, so a failed try leaves the earlier
    // login state alone. loggedIn_ is set before EndDialog, so that it already holds when the run
    // ends.
    ZelLoginData::GetInstance().SetLoginName(userName);
    login.SetCurrentPassword(password);
    login.SetLoggedIn(true);
    loggedIn_ = true;
    if (VyDialogManager* manager = GetDialogManager())
        manager->EndDialog(kLoggedIn);
}
