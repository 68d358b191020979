/*
 * Builds the buttons a mode asks for, lays them out from the right edge and turns a click into the
 * end of the modal run. The constructor registers the component as listener of each button it
 * made, so clicks arrive in buttonClicked, which passes the result to the dialog manager. Only a
 * plain pointer to that manager is kept, so it must be cleared before the manager goes away.
 */
#include "ui/toolkit/VyJuceDialogComponent.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyDialogButton.h"
#include "ui/toolkit/VyDialogManager.h"

#include <algorithm>

namespace
{
// Height of the button strip along the bottom edge, margins included.
constexpr int kButtonStripHeight = 44;

// Null means that the mode has no such button, and the constructor then makes none.
const wchar_t* OkText(int mode)
{
    if (mode == 1 || mode == 3)
        return L"Ok";
    return mode == 4 ? L"Yes" : nullptr;
}

const wchar_t* CancelText(int mode)
{
    if (mode == 2 || mode == 3)
        return L"Cancel";
    return mode == 4 ? L"No" : nullptr;
}

// The name is fixed and only the text shown is translated, so a lookup by name works in every
// language.
std::unique_ptr<juce::TextButton> MakeButton(const wchar_t* text, const char* name, juce::KeyPress shortcut)
{
    auto button = std::make_unique<VyDialogButton>(name);
    button->setButtonText(juce::String(Translate(text).c_str()));
    button->addShortcut(shortcut);
    return button;
}
} // namespace

VyJuceDialogComponent::VyJuceDialogComponent(int buttonMode) : buttonMode_(buttonMode)
{
    if (const wchar_t* text = OkText(buttonMode))
    {
        okButton_ = MakeButton(text, "btOk", juce::KeyPress(juce::KeyPress::returnKey));
        okButton_->setWantsKeyboardFocus(true);
    }
    if (const wchar_t* text = CancelText(buttonMode))
        cancelButton_ = MakeButton(text, "btCancel", juce::KeyPress(juce::KeyPress::escapeKey));
    for (juce::TextButton* button : {okButton_.get(), cancelButton_.get()})
    {
        if (button == nullptr)
            continue;
        addAndMakeVisible(*button);
        button->addListener(this);
    }
}

VyJuceDialogComponent::~VyJuceDialogComponent()
{
    cancelButton_.reset();
    okButton_.reset();
}

bool VyJuceDialogComponent::Validate()
{
    return true;
}

int VyJuceDialogComponent::GetCloseResult() const
{
    return 0;
}

int VyJuceDialogComponent::GetAcceptResult() const
{
    return 1;
}

juce::Rectangle<int> VyJuceDialogComponent::GetContentArea() const
{
    const juce::Rectangle<int> bounds = getBounds();
    const int margin = GetMargin();
    const int width = std::max(bounds.getWidth() - 2 * margin, 0);
    if (buttonMode_ == 0)
        return {bounds.getX() + margin, bounds.getY() + margin, width, std::max(bounds.getHeight() - 2 * margin, 0)};
    // Adds one margin back because the strip's own top margin serves as the gap. At height 300
    // this gives 266, so the content is 246 high and ends 256 below the top, where the 44-pixel
    // strip begins.
    const int aboveButtons = std::max(bounds.getHeight() - (kButtonStripHeight - margin), 0);
    return {bounds.getX() + margin, bounds.getY() + margin, width, std::max(aboveButtons - 2 * margin, 0)};
}

juce::Rectangle<int> VyJuceDialogComponent::GetButtonArea() const
{
    if (buttonMode_ == 0)
        return {};
    const juce::Rectangle<int> bounds = getBounds();
    const int margin = GetMargin();
    // A dialog lower than the strip gives it its whole height. At height 300 the area starts 266
    // below the top and is 24 high, matching the buttons placed by resized.
    const int strip = std::min(bounds.getHeight(), kButtonStripHeight);
    return {bounds.getX() + margin, bounds.getY() + bounds.getHeight() - strip + margin,
            std::max(bounds.getWidth() - 2 * margin, 0), std::max(strip - 2 * margin, 0)};
}

VyDialogManager* VyJuceDialogComponent::GetDialogManager() const
{
    return manager_;
}

void VyJuceDialogComponent::SetDialogManager(VyDialogManager* manager)
{
    manager_ = manager;
}

int VyJuceDialogComponent::GetButtonMode() const
{
    return buttonMode_;
}

juce::TextButton* VyJuceDialogComponent::GetOkButton() const
{
    return okButton_.get();
}

juce::TextButton* VyJuceDialogComponent::GetCancelButton() const
{
    return cancelButton_.get();
}

void VyJuceDialogComponent::resized()
{
    // Positions here are local to the dialog. At width 300 the step is 90: the cancel button sits
    // at 210 and the OK button at 120, or at 210 when it is alone.
    const int step = GetButtonWidth() + GetMargin();
    const int top = getHeight() - (GetButtonHeight() + GetMargin());
    int left = getWidth() - step;
    if (cancelButton_ != nullptr)
    {
        cancelButton_->setBounds(left, top, GetButtonWidth(), GetButtonHeight());
        left -= step;
    }
    if (okButton_ != nullptr)
        okButton_->setBounds(left, top, GetButtonWidth(), GetButtonHeight());
}

void VyJuceDialogComponent::buttonClicked(juce::Button* button)
{
    // A click reports the fixed 0 or 1; overriding GetCloseResult or GetAcceptResult does not
    // change that.
    int result = 0;
    // In a mode without an OK button okButton_ is null and would equal a null argument, hence the
    // second test.
    if (button == okButton_.get() && button != nullptr)
    {
        if (!Validate())
            return;
        result = 1;
    }
    else if (button != cancelButton_.get() || button == nullptr)
    {
        // A subclass's own button passed on to the base ends nothing.
        return;
    }
    if (manager_ != nullptr)
        manager_->EndDialog(result);
}
