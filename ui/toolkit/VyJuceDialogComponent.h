#pragma once
// The base of every modal dialog: standard buttons along the bottom edge and the end of the run.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VyDialogManager;

/**
    A dialog's content: owns the standard buttons of its mode, places them right-aligned in a
    44-pixel strip along the bottom edge and ends the modal run when one is pressed.

    Button modes: 0 none, 1 "Ok", 2 "Cancel", 3 "Ok" and "Cancel", 4 "Yes" and "No" (texts
    translated). The first button is named "btOk", has Return as its shortcut and wants the keyboard
    focus; the second is named "btCancel" and has Escape. OK ends the run with 1 once Validate
    accepts, Cancel with 0; without a dialog manager (outside a run) a click ends nothing.

    The caller creates, sizes and destroys the component; RunModalDialog does not delete it.
    Subclasses lay out their controls in GetContentArea and call the base resized afterwards; they
    handle their own buttons in buttonClicked and pass the others on. Message thread only.
*/
class VyJuceDialogComponent : public juce::Component, public juce::Button::Listener
{
public:
    explicit VyJuceDialogComponent(int buttonMode);
    ~VyJuceDialogComponent() override;

    /** Checks the subclass's fields; false keeps the dialog open (the subclass tells the user why). */
    virtual bool Validate();
    /** The result of the run when the window is closed (Escape, the close button) or the run is
        cancelled from outside (the host stopping, a headless host's script): 0 here. */
    virtual int GetCloseResult() const;
    /** The result of the run when the dialog is accepted (its OK button): 1 here. */
    virtual int GetAcceptResult() const;

    /** The rectangle left for the subclass's controls, in the parent's coordinates. */
    juce::Rectangle<int> GetContentArea() const;
    /** The button strip less its margins, in the parent's coordinates; empty in mode 0. */
    juce::Rectangle<int> GetButtonArea() const;

    VyDialogManager* GetDialogManager() const;
    /** The manager ends the run; null outside a run. Not owned. */
    void SetDialogManager(VyDialogManager* manager);

    int GetButtonMode() const;
    /** The first standard button, null when the mode has none. */
    juce::TextButton* GetOkButton() const;
    /** The second standard button, null when the mode has none. */
    juce::TextButton* GetCancelButton() const;

    static constexpr int GetMargin() { return 10; }
    static constexpr int GetButtonWidth() { return 80; }
    static constexpr int GetButtonHeight() { return 24; }

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<juce::TextButton> okButton_;
    std::unique_ptr<juce::TextButton> cancelButton_;
    VyDialogManager* manager_ = nullptr;
    const int buttonMode_;
};
