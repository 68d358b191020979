/*
 * Shows one picture scaled into the component, or the no-picture icon while there is none. The
 * picture comes from the constructor or from LoadPicture, whose callback stores the result and
 * repaints.
 */
#include "ui/browser/VyImagePreviewComponent.h"

#include <algorithm>

#include "ui/browser/JuceIcons.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/preview/VyPictureLoad.h"

// Takes a copy of its own, because juce::Image objects otherwise share their pixels and later
// drawing by the caller would show here.
VyImagePreviewComponent::VyImagePreviewComponent(const juce::Image& image) : image_(image.createCopy())
{
    setSize(300, 300);
}

VyImagePreviewComponent::~VyImagePreviewComponent()
{
    // The load's callback holds this component's pointer, so the load is dropped before anything
    // else is torn down.
    load_.reset();
    deleteAllChildren();
}

void VyImagePreviewComponent::LoadPicture(const std::wstring& file)
{
    // Drops the previous load and picture first, so the icon shows until the new picture arrives.
    // An empty file name stops there and leaves the icon.
    load_.reset();
    image_ = {};
    repaint();
    if (file.empty())
        return;
    load_ = std::make_unique<VyPictureLoad>(file, kPictureSide, [this](const juce::Image& picture) {
        image_ = picture;
        repaint();
    });
}

bool VyImagePreviewComponent::IsLoading() const
{
    return load_ != nullptr && load_->IsPending();
}

void VyImagePreviewComponent::paint(juce::Graphics& g)
{
    g.fillAll(findColour(ZelLookAndFeel::WidgetBackgroundColourId));
    if (image_.isValid()) {
        g.drawImageWithin(image_, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
        return;
    }
    // Leaves a margin of 10 on each side: 300 × 300 gives the icon 280 × 280. A side of 20 or less
    // leaves an empty area, and no icon is drawn.
    const juce::Rectangle<float> area(10.0f, 10.0f, static_cast<float>(std::max(0, getWidth() - 20)),
                                      static_cast<float>(std::max(0, getHeight() - 20)));
    if (area.isEmpty())
        return;
    const juce::Path& icon = JuceIcons::GetInstance().GetImageIcon();
    g.setColour(findColour(ZelLookAndFeel::DefaultTextColourId));
    // The true keeps the icon's proportions when it is scaled to the area.
    g.fillPath(icon, icon.getTransformToScaleToFit(area, true));
}
