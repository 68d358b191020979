#pragma once
// The picture of the asset panel and of the items list's preview call-out.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

class VyPictureLoad;

/**
    Shows a copy of the image it was made with, 300 x 300 at first: the background in look-and-feel
    colour 4, the image fitted into the bounds and centred; a null image shows the no-picture icon in
    colour 7, fitted into the bounds less 10 on every side (each size at least 0) and centred.
    LoadPicture shows a picture file from outside instead, decoded off the message thread: the icon
    shows until it is ready, and stays when it cannot be decoded.
*/
class VyImagePreviewComponent : public juce::Component
{
public:
    explicit VyImagePreviewComponent(const juce::Image& image);
    ~VyImagePreviewComponent() override;

    /** Decodes the file (VyPictureLoad, scaled down to at most kPictureSide pixels a side) and shows
        it when it is ready; an empty path shows the icon. Message thread only. */
    void LoadPicture(const std::wstring& file);
    /** Whether a picture given to LoadPicture is still being decoded. */
    bool IsLoading() const;
    const juce::Image& GetImage() const { return image_; }

    void paint(juce::Graphics& g) override;

    static constexpr int kPictureSide = 600;

private:
    juce::Image image_;
    std::unique_ptr<VyPictureLoad> load_;
};
