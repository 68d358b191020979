#pragma once
// The thumbnail grid of the items list: thumbnails in rows, with selection and listeners.

#include "ui/browser/thumbnails/ZelThumbnailViewComp.h"
#include "ui/browser/thumbnails/ZelThumbnailViewCompListener.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanelListener.h"

#include "ui/toolkit/detail/OrderedListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ZelItem;
class ZelThumbnailsViewport;

/**
    Owns its thumbnails, laid out in rows of 136 x 102 pixel cells over the panel's whole width in
    a viewport with a vertical scroll bar only. Clicks select: Ctrl toggles, Shift selects the range
    from the last clicked thumbnail, a right press on a selected thumbnail keeps the selection,
    anything else selects only the clicked one; then the listeners hear ThumbnailsSelectionChanged
    and ThumbnailClicked. Wants keyboard focus. Message thread only. Not copyable.
*/
class ZelThumbnailsPanel : public juce::Component, public ZelThumbnailViewCompListener
{
public:
    using ZelThumbnailsPanelListener = ::ZelThumbnailsPanelListener;

    static constexpr int kCellWidth = 136;
    static constexpr int kCellHeight = 102;

    ZelThumbnailsPanel();
    /** Deletes the thumbnails (releasing their items), then the viewport. */
    ~ZelThumbnailsPanel() override;

    ZelThumbnailsPanel(const ZelThumbnailsPanel&) = delete;
    ZelThumbnailsPanel& operator=(const ZelThumbnailsPanel&) = delete;

    /** Adds a thumbnail for the item (not null); not laid out until resized. */
    void AddThumbnail(ZelItem* item);
    /** Appends it, listens to it and shows it in the content component; not laid out until resized. */
    void AddThumbnailComponent(std::unique_ptr<ZelThumbnailViewComp> thumbnail);
    /** Deletes every thumbnail of the item (releasing it), forgets a removed last clicked one and
        lays the rest out again. An item without a thumbnail changes nothing. */
    void RemoveThumbnail(ZelItem* item);
    /** RemoveThumbnail for every item at once: one pass and one layout. */
    void RemoveThumbnails(const std::vector<ZelItem*>& items);
    /** Deletes every thumbnail and forgets the last clicked one. */
    void Clear();
    void DeselectAll();
    /** Selects the thumbnail at the index, leaving the others; an index out of range does nothing. */
    void SelectIndex(int index);
    /** Null when nothing was clicked since the last Clear, or the clicked thumbnail was removed. */
    ZelItem* GetLastClickedItem() const;
    /** Appends the selected thumbnails in panel order. */
    void GetSelectedComponents(juce::Array<juce::Component*>& components) const;
    /** Appends the items of the selected thumbnails in panel order, not retained. */
    void GetSelectedItems(std::vector<ZelItem*>& items) const;
    int GetThumbnailCount() const;
    /** Null when the index is out of range. */
    ZelThumbnailViewComp* GetThumbnail(int index) const;
    ZelThumbnailsViewport& GetViewport() const { return *viewport_; }

    /** Ignores null and a listener already registered; not owned. Safe during a notification. */
    void AddListener(ZelThumbnailsPanelListener* listener);
    void RemoveListener(ZelThumbnailsPanelListener* listener);

    /** Rows of floor(width / 136) cells, at least one; the content component becomes (width,
        bottom of the last row). */
    void LayoutThumbnails(int width);

    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void ViewCompClicked(ZelThumbnailViewComp& component, const juce::MouseEvent& event) override;

private:
    int IndexOf(const ZelThumbnailViewComp* thumbnail) const;

    std::vector<std::unique_ptr<ZelThumbnailViewComp>> thumbnails_;
    ZelThumbnailViewComp* lastClicked_ = nullptr;
    zel::toolkit::detail::OrderedListeners<ZelThumbnailsPanelListener> listeners_;
    std::unique_ptr<ZelThumbnailsViewport> viewport_;
};
