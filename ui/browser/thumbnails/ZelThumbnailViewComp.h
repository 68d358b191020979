#pragma once
// One cell of the thumbnail grid: an item's thumbnail image over its name.

#include "ui/browser/thumbnails/ZelThumbnailViewCompListener.h"

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VyPictureLoad;
class ZelItem;

/**
    Shows the thumbnail picture its item's display names (read once, from construction on;
    nothing refreshes it) or the no-picture icon, and the item's name below. The picture is decoded
    off the message thread (VyPictureLoad), scaled down to at most kThumbnailSide pixels a side:
    the icon shows until it is ready, and stays when it cannot be decoded. Retains its item for
    its whole life. A press
    on an unselected thumbnail is a click at once; a press on a selected one clicks only on release
    without a drag, so that a multiple selection survives the start of a drag. Colours are looked
    up on the component itself; the selection colour is dimmed to 60 % while the nearest
    ZelThumbnailsPanel ancestor has no keyboard focus in itself or a child. Does not want keyboard
    focus; its owner sets its bounds. Message thread only. Not copyable.
*/
class ZelThumbnailViewComp : public juce::Component
{
public:
    using ZelThumbnailViewCompListener = ::ZelThumbnailViewCompListener;

    static constexpr int kImageMargin = 7;
    static constexpr int kBackgroundInset = 3;
    static constexpr int kLabelHeight = 20;
    static constexpr int kThumbnailSide = 256;

    /** The item must not be null. */
    explicit ZelThumbnailViewComp(ZelItem* item);
    ~ZelThumbnailViewComp() override;

    ZelThumbnailViewComp(const ZelThumbnailViewComp&) = delete;
    ZelThumbnailViewComp& operator=(const ZelThumbnailViewComp&) = delete;

    ZelItem* GetItem() const { return item_; }
    bool IsSelected() const { return selected_; }
    /** Repaints when the flag changes; notifies nobody. */
    void SetSelected(bool selected);
    /** (7, 7, width - 14, height - 20 - 14). */
    juce::Rectangle<int> GetImageArea() const;
    /** The decoded thumbnail; null while it is being decoded and when there is none. */
    const juce::Image& GetThumbnailImage() const { return thumbnail_; }
    /** Whether the thumbnail picture is still being decoded. */
    bool IsThumbnailPending() const;

    /** Ignores null and a listener already registered; not owned. */
    void AddListener(ZelThumbnailViewCompListener* listener);
    void RemoveListener(ZelThumbnailViewCompListener* listener);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    juce::Image thumbnail_;
    std::unique_ptr<VyPictureLoad> thumbnailLoad_;
    juce::String label_;
    bool selected_ = false;
    zel::toolkit::detail::OrderedListeners<ZelThumbnailViewCompListener> listeners_;
    ZelItem* item_;
    bool clickPending_ = false;
};
