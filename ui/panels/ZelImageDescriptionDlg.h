#pragma once
// The options of an image-description pass: which images, and at which resolution.

#include "ui/toolkit/VyJuceDialogComponent.h"

#include <memory>

/**
    OK and Cancel under two columns: "Images to process" with "All document images" (2, the start)
    and "Selected images" (1), and "Image type" with "High resolution" (2) and "Low resolution" (1,
    the start), each pair a radio group whose click sets its value; 400 x 140, texts translated.
    Message thread only; not copyable.
*/
class ZelImageDescriptionDlg : public VyJuceDialogComponent
{
public:
    static constexpr int kAllImages = 2;
    static constexpr int kSelectedImages = 1;
    static constexpr int kHighResolution = 2;
    static constexpr int kLowResolution = 1;

    ZelImageDescriptionDlg();
    ~ZelImageDescriptionDlg() override;

    /** Switches the button of the value (1 or 2) on, with notification, so that the value follows. */
    void SetImagesToProcess(int value);
    int GetImagesToProcess() const { return imagesToProcess_; }
    int GetImageType() const { return imageType_; }

    juce::ToggleButton& GetAllImagesButton() { return *allImages_; }
    juce::ToggleButton& GetSelectedImagesButton() { return *selectedImages_; }
    juce::ToggleButton& GetHighResolutionButton() { return *highResolution_; }
    juce::ToggleButton& GetLowResolutionButton() { return *lowResolution_; }

    void resized() override;

private:
    // A radio button of the group whose click stores the value in target.
    std::unique_ptr<juce::ToggleButton> MakeRadio(const wchar_t* text, int group, int value, int& target);

    int imagesToProcess_ = kAllImages;
    int imageType_ = kLowResolution;
    std::unique_ptr<juce::Label> imagesLabel_;
    std::unique_ptr<juce::Label> typeLabel_;
    std::unique_ptr<juce::ToggleButton> allImages_;
    std::unique_ptr<juce::ToggleButton> selectedImages_;
    std::unique_ptr<juce::ToggleButton> highResolution_;
    std::unique_ptr<juce::ToggleButton> lowResolution_;

    JUCE_DECLARE_NON_COPYABLE(ZelImageDescriptionDlg)
};
