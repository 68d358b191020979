/*
 * Builds the dialog from two radio groups and two closing buttons, and keeps the user's choice in
 * two numbers. The constructor wires each button to this object, buttonClicked turns a click into
 * a number or ends the dialog, and the caller reads the numbers afterwards.
 */
#include "ui/dam/ZelDAMUpdateDlg.h"

#include "ui/toolkit/VyDialogManager.h"
#include "ui/toolkit/VyTranslatedText.h"


namespace
{

// JUCE switches off the other buttons of the same parent that share a group id. All five toggles
// are children of the dialog, so the two groups need different ids.
constexpr int kResourcesRadioGroup = 1;
constexpr int kImageTypeRadioGroup = 2;

void SetUpRadioToggle(juce::ToggleButton& toggle, const char* name, const wchar_t* text, int group, bool on)
{
    toggle.setName(name);
    toggle.setButtonText(TranslatedText(text));
    toggle.setRadioGroupId(group, juce::dontSendNotification);
    toggle.setToggleState(on, juce::dontSendNotification);
}

} // namespace

ZelDAMUpdateDlg::ZelDAMUpdateDlg()
    : VyJuceDialogComponent(0),
      resourcesGroup_("grResources", TranslatedText(L"Resources to update")),
      imageTypeGroup_("grImageType", TranslatedText(L"Image type")),
      cancelButton_(TranslatedText(L"Cancel")),
      okButton_(TranslatedText(L"Ok"))
{
    // The toggles switched on here must agree with the initial values of resources_ and
    // imageType_, since no notification is sent that would set them.
    SetUpRadioToggle(allItemsToggle_, "tbAllItems", L"All document items", kResourcesRadioGroup, true);
    SetUpRadioToggle(selectedItemsToggle_, "tbSelectedItems", L"Selected items", kResourcesRadioGroup, false);
    SetUpRadioToggle(linksPanelToggle_, "tbLinksPanel", L"Selection in links panel", kResourcesRadioGroup, false);
    SetUpRadioToggle(allTypesToggle_, "tbAllTypes", L"All types", kImageTypeRadioGroup, true);
    SetUpRadioToggle(epsImagesToggle_, "tbEpsImages", L"EPS images", kImageTypeRadioGroup, false);
    cancelButton_.setName("btCancel");
    okButton_.setName("btOk");
    addAndMakeVisible(resourcesGroup_);
    addAndMakeVisible(imageTypeGroup_);
    for (juce::Button* button : Buttons())
    {
        addAndMakeVisible(button);
        button->addListener(this);
    }
    // Comes last because setSize calls resized, which places the children.
    setSize(kWidth, kHeight);
}

ZelDAMUpdateDlg::~ZelDAMUpdateDlg()
{
    for (juce::Button* button : Buttons())
        button->removeListener(this);
}

std::array<juce::Button*, 7> ZelDAMUpdateDlg::Buttons()
{
    // Constructor and destructor both walk this list, so listeners are added and removed for the
    // same buttons.
    return {&allItemsToggle_, &selectedItemsToggle_, &linksPanelToggle_, &allTypesToggle_, &epsImagesToggle_,
            &cancelButton_, &okButton_};
}

void ZelDAMUpdateDlg::resized()
{
    // The right edges end at 430 (230 + 200 and 350 + 80), which leaves the left margin's 15
    // pixels of the width of 445.
    resourcesGroup_.setBounds(15, 15, 200, 90);
    allItemsToggle_.setBounds(20, 35, 180, 22);
    selectedItemsToggle_.setBounds(20, 55, 180, 22);
    linksPanelToggle_.setBounds(20, 75, 180, 22);
    imageTypeGroup_.setBounds(230, 15, 200, 90);
    allTypesToggle_.setBounds(235, 35, 180, 22);
    epsImagesToggle_.setBounds(235, 55, 180, 22);
    cancelButton_.setBounds(350, 125, 80, 20);
    okButton_.setBounds(245, 125, 80, 20);
    VyJuceDialogComponent::resized();
}

void ZelDAMUpdateDlg::buttonClicked(juce::Button* button)
{
    if (button == &okButton_ || button == &cancelButton_)
    {
        if (VyDialogManager* manager = GetDialogManager())
            manager->EndDialog(button == &okButton_ ? 1 : 0);
        return;
    }
    if (button == &allItemsToggle_)
        resources_ = 2;
    else if (button == &selectedItemsToggle_)
        resources_ = 1;
    else if (button == &linksPanelToggle_)
        resources_ = 3;
    else if (button == &allTypesToggle_)
        imageType_ = 2;
    else if (button == &epsImagesToggle_)
        imageType_ = 1;
    else
        VyJuceDialogComponent::buttonClicked(button);
}
