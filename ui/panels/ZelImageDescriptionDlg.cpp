/*
 * Builds the options as four radio buttons in two groups, each button storing its own value in one
 * of two integers when clicked. The pass reads those integers through the getters, so the button
 * states and the integers have to agree from the start. The constructor sets the starting buttons,
 * and SetImagesToProcess changes the first column from code.
 */
#include "ui/panels/ZelImageDescriptionDlg.h"

#include "ui/toolkit/VyTranslatedText.h"

namespace {

// All four buttons are siblings, and JUCE tells radio groups apart by id among siblings. With
// equal ids, choosing a resolution would switch off the choice of images.
constexpr int kImagesGroup = 1;
constexpr int kTypeGroup = 2;
constexpr int kColumnLabelHeight = 33;
constexpr int kRadioHeight = 22;

} // namespace

ZelImageDescriptionDlg::ZelImageDescriptionDlg() : VyJuceDialogComponent(3)
{
    imagesLabel_ = std::make_unique<juce::Label>("lblImagesToProcess", TranslatedText(L"Images to process"));
    typeLabel_ = std::make_unique<juce::Label>("lblImageType", TranslatedText(L"Image type"));
    for (juce::Label* label : {imagesLabel_.get(), typeLabel_.get()}) {
        label->setJustificationType(juce::Justification::centred);
        addAndMakeVisible(*label);
    }
    allImages_ = MakeRadio(L"All document images", kImagesGroup, kAllImages, imagesToProcess_);
    selectedImages_ = MakeRadio(L"Selected images", kImagesGroup, kSelectedImages, imagesToProcess_);
    highResolution_ = MakeRadio(L"High resolution", kTypeGroup, kHighResolution, imageType_);
    lowResolution_ = MakeRadio(L"Low resolution", kTypeGroup, kLowResolution, imageType_);
    // No click is sent here; the integers already start as kAllImages and kLowResolution in the
    // class, so buttons and values match.
    allImages_->setToggleState(true, juce::dontSendNotification);
    lowResolution_->setToggleState(true, juce::dontSendNotification);
    setSize(400, 140);
}

ZelImageDescriptionDlg::~ZelImageDescriptionDlg() = default;

// The click handler keeps a reference to target, which must outlive the button. The integers
// passed in are members declared before the buttons, so they are destroyed after them. The
// returned pointer owns the button; the dialog only shows it as a child.
std::unique_ptr<juce::ToggleButton> ZelImageDescriptionDlg::MakeRadio(const wchar_t* text, int group, int value,
                                                                      int& target)
{
    auto button = std::make_unique<juce::ToggleButton>(TranslatedText(text));
    button->setRadioGroupId(group);
    button->onClick = [&target, value] { target = value; };
    addAndMakeVisible(*button);
    return button;
}

// Any value other than kSelectedImages counts as kAllImages, so 7 selects all images.
void ZelImageDescriptionDlg::SetImagesToProcess(int value)
{
    juce::ToggleButton& button = value == kSelectedImages ? *selectedImages_ : *allImages_;
    button.setToggleState(true, juce::sendNotificationSync);
    // The value is also stored directly, because setToggleState sends no click when the button is
    // already on.
    imagesToProcess_ = value == kSelectedImages ? kSelectedImages : kAllImages;
}

void ZelImageDescriptionDlg::resized()
{
    VyJuceDialogComponent::resized();
    // setSize in the constructor comes before every part exists.
    if (lowResolution_ == nullptr)
        return;
    juce::Rectangle<int> area = GetContentArea();
    // With a content area 401 wide, the left column gets 200 and removeFromLeft leaves 201 for the
    // right one. Each column is passed by value, so the slices cut off inside layOut do not alter
    // area.
    const int columnWidth = area.getWidth() / 2;
    const auto layOut = [](juce::Rectangle<int> column, juce::Label& label, juce::Button& first, juce::Button& second) {
        label.setBounds(column.removeFromTop(kColumnLabelHeight));
        const int width = std::min(column.getWidth(), 180);
        first.setBounds(column.removeFromTop(kRadioHeight).withSizeKeepingCentre(width, kRadioHeight));
        second.setBounds(column.removeFromTop(kRadioHeight).withSizeKeepingCentre(width, kRadioHeight));
    };
    layOut(area.removeFromLeft(columnWidth), *imagesLabel_, *allImages_, *selectedImages_);
    layOut(area, *typeLabel_, *highResolution_, *lowResolution_);
}
