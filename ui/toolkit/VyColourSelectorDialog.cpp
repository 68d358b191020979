/*
 * Combines a colour selector with two buttons and turns their clicks into the result of a dialog
 * run. The constructor creates the children and then sets the size, which makes resized place
 * them. A click reaches buttonClicked, which ends the run through the dialog manager with 0 for OK
 * or 1 for Cancel. The chosen colour stays in the selector, where GetColour reads it.
 */
#include "ui/toolkit/VyColourSelectorDialog.h"

#include "common/VyTranslations.h"
#include "ui/toolkit/VyDialogManager.h"

VyColourSelectorDialog::VyColourSelectorDialog(juce::Colour initialColour) : VyJuceDialogComponent(0)
{
    selector_ = std::make_unique<juce::ColourSelector>(
        juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
            juce::ColourSelector::showSliders | juce::ColourSelector::showColourspace,
        4, 7);
    selector_->setCurrentColour(initialColour, juce::sendNotification);
    // Colour 0 is fully transparent, so the dialog's own background shows behind the selector.
    selector_->setColour(juce::ColourSelector::backgroundColourId, juce::Colour(0u));
    addAndMakeVisible(*selector_);

    okButton_ = std::make_unique<juce::TextButton>(juce::String(Translate(L"Ok").c_str()));
    okButton_->setButtonText(juce::String(Translate(L"Ok").c_str()));
    cancelButton_ = std::make_unique<juce::TextButton>(juce::String(Translate(L"Cancel").c_str()));
    cancelButton_->setButtonText(juce::String(Translate(L"Cancel").c_str()));
    for (juce::TextButton* button : {okButton_.get(), cancelButton_.get()})
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Comes last because it triggers resized, which places nothing until the selector and both
    // buttons exist.
    setSize(300, 400);
}

VyColourSelectorDialog::~VyColourSelectorDialog() = default;

juce::Colour VyColourSelectorDialog::GetColour() const
{
    // Reads the selector's present colour even after a cancelled run, so the run's result must be
    // checked first.
    return selector_->getCurrentColour();
}

juce::ColourSelector& VyColourSelectorDialog::GetSelector()
{
    return *selector_;
}

juce::TextButton& VyColourSelectorDialog::GetDialogOkButton()
{
    return *okButton_;
}

juce::TextButton& VyColourSelectorDialog::GetDialogCancelButton()
{
    return *cancelButton_;
}

int VyColourSelectorDialog::GetCloseResult() const
{
    return 1;
}

int VyColourSelectorDialog::GetAcceptResult() const
{
    return 0;
}

void VyColourSelectorDialog::resized()
{
    // setSize in the constructor may come before every part exists.
    if (selector_ == nullptr || okButton_ == nullptr || cancelButton_ == nullptr)
        return;
    const int w = getWidth();
    const int h = getHeight();
    // The bottom 44 pixels are kept for the buttons: 10 above them, 24 for their height and 10
    // below.
    selector_->setBounds(0, 0, w, h - 44);
    // At width 300, OK spans 40 to 150 and Cancel 170 to 280, leaving 20 between them and 20 at
    // the right.
    okButton_->setBounds(w - 260, h - 34, 110, 24);
    cancelButton_->setBounds(w - 130, h - 34, 110, 24);
}

void VyColourSelectorDialog::buttonClicked(juce::Button* button)
{
    VyDialogManager* manager = GetDialogManager();
    if (manager == nullptr)
        return;
    if (button == okButton_.get())
        manager->EndDialog(GetAcceptResult());
    else if (button == cancelButton_.get())
        manager->EndDialog(GetCloseResult());
}
