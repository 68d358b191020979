/*
 * Draws one grid cell and turns raw mouse events into clicks for its listeners. The constructor
 * retains the item, reads its name and thumbnail file once and starts the picture load, whose
 * callback fills thumbnail_ and repaints. The mouse handlers share clickPending_: a press on a
 * selected cell sets it, and a drag or an exit clears it before mouseUp can report the click. They
 * leave selected_ alone; it changes through SetSelected.
 */
#include "ui/browser/thumbnails/ZelThumbnailViewComp.h"

#include "ui/browser/JuceIcons.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/preview/VyPictureLoad.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr float kUnfocusedSelectionAlpha = 0.6f;

// Whether the nearest thumbnails panel above the component has the keyboard focus in itself or a
// child; true when there is no such panel.
bool IsThumbnailPanelFocused(const juce::Component& component)
{
    const auto* panel = component.findParentComponentOfClass<ZelThumbnailsPanel>();
    return panel == nullptr || panel->hasKeyboardFocus(true);
}
} // namespace

ZelThumbnailViewComp::ZelThumbnailViewComp(ZelItem* item) : item_(item)
{
    assert(item != nullptr && "a thumbnail needs an item");
    item_->Retain();
    setWantsKeyboardFocus(false);
    if (const ZelItemDisplay* display = GetItemDisplay(item_->GetKind())) {
        // An empty file name, or a kind without a display, starts no load, and paint keeps drawing
        // the icon.
        const std::wstring file = display->GetThumbnailFile(item_);
        if (!file.empty())
            thumbnailLoad_ = std::make_unique<VyPictureLoad>(file, kThumbnailSide, [this](const juce::Image& picture) {
                thumbnail_ = picture;
                repaint();
            });
    }
    label_ = juce::String(item_->GetName().c_str());
}

ZelThumbnailViewComp::~ZelThumbnailViewComp()
{
    // The load's callback writes to this cell, so the load is dropped before anything else.
    thumbnailLoad_.reset();
    item_->Release();
}

bool ZelThumbnailViewComp::IsThumbnailPending() const
{
    return thumbnailLoad_ != nullptr && thumbnailLoad_->IsPending();
}

void ZelThumbnailViewComp::SetSelected(bool selected)
{
    // The panel's DeselectAll calls this for every cell; unchanged ones skip the repaint.
    if (selected_ == selected)
        return;
    selected_ = selected;
    repaint();
}

juce::Rectangle<int> ZelThumbnailViewComp::GetImageArea() const
{
    // A 136 x 102 cell gives (7, 7, 122, 68).
    return {kImageMargin, kImageMargin, getWidth() - 2 * kImageMargin,
            getHeight() - kLabelHeight - 2 * kImageMargin};
}

void ZelThumbnailViewComp::AddListener(ZelThumbnailViewCompListener* listener)
{
    listeners_.Add(listener);
}

void ZelThumbnailViewComp::RemoveListener(ZelThumbnailViewCompListener* listener)
{
    listeners_.Remove(listener);
}

void ZelThumbnailViewComp::mouseEnter(const juce::MouseEvent& event)
{
    listeners_.Call([this, &event](ZelThumbnailViewCompListener& l) { l.ViewCompMouseEnter(*this, event); });
}

void ZelThumbnailViewComp::mouseExit(const juce::MouseEvent& event)
{
    clickPending_ = false;
    listeners_.Call([this, &event](ZelThumbnailViewCompListener& l) { l.ViewCompMouseExit(*this, event); });
}

void ZelThumbnailViewComp::mouseDown(const juce::MouseEvent& event)
{
    // With three cells selected, reporting a plain left press now would make the panel deselect
    // the other two before a drag could start.
    if (selected_) {
        clickPending_ = true;
        return;
    }
    listeners_.Call([this, &event](ZelThumbnailViewCompListener& l) { l.ViewCompClicked(*this, event); });
}

void ZelThumbnailViewComp::mouseDrag(const juce::MouseEvent& event)
{
    // JUCE does not count tiny movements as a drag, so a slightly unsteady press still clicks.
    if (event.mouseWasDraggedSinceMouseDown())
        clickPending_ = false;
}

void ZelThumbnailViewComp::mouseUp(const juce::MouseEvent& event)
{
    if (!clickPending_)
        return;
    clickPending_ = false;
    listeners_.Call([this, &event](ZelThumbnailViewCompListener& l) { l.ViewCompClicked(*this, event); });
}

void ZelThumbnailViewComp::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    juce::Colour fill = findColour(ZelLookAndFeel::WidgetBackgroundColourId, false);
    if (selected_) {
        fill = findColour(ZelLookAndFeel::SelectedRowColourId, false);
        // This multiplies the colour's own alpha: 1.0 becomes 0.6, and the viewport's background
        // shows through.
        if (!IsThumbnailPanelFocused(*this))
            fill = fill.withMultipliedAlpha(kUnfocusedSelectionAlpha);
    }
    g.setColour(fill);
    g.fillRect(kBackgroundInset, kBackgroundInset, w - 2 * kBackgroundInset, h - kLabelHeight - 2 * kBackgroundInset);

    const juce::Colour text = findColour(ZelLookAndFeel::DefaultTextColourId, false);
    g.setColour(text);
    if (thumbnail_.isValid()) {
        // The picture keeps its proportions: 256 x 128 in a 122 x 68 area is drawn at 122 x 61.
        g.drawImage(thumbnail_, GetImageArea().toFloat(), juce::RectanglePlacement::centred, false);
    } else {
        const juce::Path& icon = JuceIcons::GetInstance().GetImageIcon();
        // The clamps stop the area going negative in cells narrower than 10 or lower than 33
        // pixels; 136 x 102 gives 126 x 69.
        const juce::Rectangle<float> area(5.0f, 5.0f, std::max(static_cast<float>(w) - 10.0f, 0.0f),
                                          std::max(static_cast<float>(h - kLabelHeight - kBackgroundInset) - 10.0f, 0.0f));
        g.fillPath(icon, icon.getTransformToScaleToFit(area, true, juce::Justification::centred));
    }
    if (label_.isNotEmpty()) {
        g.setColour(text);
        // One line at a minimum horizontal scale of 1.0: a long name is shortened with an
        // ellipsis, not squeezed.
        g.drawFittedText(label_, kBackgroundInset, h - 24, w - 2 * kImageMargin, kLabelHeight,
                         juce::Justification::centred, 1, 1.0f);
    }
}
