/*
 * Keeps the grid's cells in one vector whose order is the layout, selection and index order. Each
 * cell is owned by thumbnails_ and is also a child of the viewport's content component, so a
 * removal has to undo both. A cell reports its click to ViewCompClicked, which updates the
 * selection, with lastClicked_ as the anchor of Shift ranges, and then tells the listeners. Adding
 * a cell does not place it; resized, a removal or a direct LayoutThumbnails call does.
 */
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"

#include "ui/browser/thumbnails/ZelThumbnailsViewport.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <algorithm>
#include <unordered_set>

ZelThumbnailsPanel::ZelThumbnailsPanel() : viewport_(std::make_unique<ZelThumbnailsViewport>())
{
    setWantsKeyboardFocus(true);
    viewport_->setScrollBarsShown(true, false, false, false);
    addAndMakeVisible(*viewport_);
}

ZelThumbnailsPanel::~ZelThumbnailsPanel()
{
    // Members are destroyed in reverse order, viewport_ before thumbnails_, so the cells are
    // detached and deleted here while the content component still exists.
    Clear();
}

void ZelThumbnailsPanel::AddThumbnail(ZelItem* item)
{
    AddThumbnailComponent(std::make_unique<ZelThumbnailViewComp>(item));
}

void ZelThumbnailsPanel::AddThumbnailComponent(std::unique_ptr<ZelThumbnailViewComp> thumbnail)
{
    if (thumbnail == nullptr)
        return;
    thumbnail->AddListener(this);
    viewport_->getViewedComponent()->addAndMakeVisible(*thumbnail);
    thumbnails_.push_back(std::move(thumbnail));
}

void ZelThumbnailsPanel::RemoveThumbnail(ZelItem* item)
{
    RemoveThumbnails({item});
}

void ZelThumbnailsPanel::RemoveThumbnails(const std::vector<ZelItem*>& items)
{
    const std::unordered_set<ZelItem*> removing(items.begin(), items.end());
    // Unlike remove_if, the partition keeps the removed pointers intact at the tail for the loop
    // below, and the rest stay in order: A B C D without B and D becomes A C, then B D.
    const auto removed = std::stable_partition(thumbnails_.begin(), thumbnails_.end(), [&removing](const auto& thumbnail) {
        return removing.count(thumbnail->GetItem()) == 0;
    });
    if (removed == thumbnails_.end())
        return;
    for (auto it = removed; it != thumbnails_.end(); ++it) {
        // lastClicked_ does not own its cell, so it is cleared before the erase deletes it.
        if (it->get() == lastClicked_)
            lastClicked_ = nullptr;
        viewport_->getViewedComponent()->removeChildComponent(it->get());
    }
    thumbnails_.erase(removed, thumbnails_.end());
    LayoutThumbnails(getWidth());
}

void ZelThumbnailsPanel::Clear()
{
    lastClicked_ = nullptr;
    // Moving the cells out first leaves the panel empty while they are detached; they are deleted
    // when this local goes. The content component keeps its size until the next layout.
    std::vector<std::unique_ptr<ZelThumbnailViewComp>> thumbnails = std::move(thumbnails_);
    thumbnails_.clear();
    for (const auto& thumbnail : thumbnails)
        viewport_->getViewedComponent()->removeChildComponent(thumbnail.get());
}

void ZelThumbnailsPanel::DeselectAll()
{
    for (const auto& thumbnail : thumbnails_)
        thumbnail->SetSelected(false);
}

void ZelThumbnailsPanel::SelectIndex(int index)
{
    if (ZelThumbnailViewComp* thumbnail = GetThumbnail(index))
        thumbnail->SetSelected(true);
}

ZelItem* ZelThumbnailsPanel::GetLastClickedItem() const
{
    return lastClicked_ != nullptr ? lastClicked_->GetItem() : nullptr;
}

void ZelThumbnailsPanel::GetSelectedComponents(juce::Array<juce::Component*>& components) const
{
    for (const auto& thumbnail : thumbnails_)
        if (thumbnail->IsSelected())
            components.add(thumbnail.get());
}

void ZelThumbnailsPanel::GetSelectedItems(std::vector<ZelItem*>& items) const
{
    for (const auto& thumbnail : thumbnails_)
        if (thumbnail->IsSelected())
            items.push_back(thumbnail->GetItem());
}

int ZelThumbnailsPanel::GetThumbnailCount() const
{
    return static_cast<int>(thumbnails_.size());
}

ZelThumbnailViewComp* ZelThumbnailsPanel::GetThumbnail(int index) const
{
    if (index < 0 || index >= GetThumbnailCount())
        return nullptr;
    return thumbnails_[static_cast<size_t>(index)].get();
}

void ZelThumbnailsPanel::AddListener(ZelThumbnailsPanelListener* listener)
{
    listeners_.Add(listener);
}

void ZelThumbnailsPanel::RemoveListener(ZelThumbnailsPanelListener* listener)
{
    listeners_.Remove(listener);
}

void ZelThumbnailsPanel::LayoutThumbnails(int width)
{
    int x = 0;
    int y = 0;
    int bottom = 0;
    for (const auto& thumbnail : thumbnails_) {
        thumbnail->setBounds(x, y, kCellWidth, kCellHeight);
        // Tracked apart from y, which a full last row has already moved on: at width 300, two
        // cells leave y at 102, and y + kCellHeight would add an empty row.
        bottom = std::max(bottom, thumbnail->getBottom());
        x += kCellWidth;
        // Tested after placing a cell, so even a width below 136 gets one per row. At width 300
        // the third cell would end at 408, so it goes to (0, 102).
        if (x + kCellWidth > width) {
            y += kCellHeight;
            x = 0;
        }
    }
    viewport_->getViewedComponent()->setSize(width, bottom);
}

void ZelThumbnailsPanel::paintOverChildren(juce::Graphics& g)
{
    // The opaque viewport fills the panel and would cover an outline drawn in paint.
    g.setColour(findColour(ZelLookAndFeel::OutlineColourId, false));
    g.drawRect(getLocalBounds(), 1);
}

void ZelThumbnailsPanel::resized()
{
    viewport_->setBounds(getLocalBounds());
    LayoutThumbnails(getWidth());
}

void ZelThumbnailsPanel::ViewCompClicked(ZelThumbnailViewComp& component, const juce::MouseEvent& event)
{
    const juce::ModifierKeys modifiers = event.mods;
    // Tested before Shift, so Ctrl and Shift together toggle.
    if (modifiers.isCtrlDown()) {
        component.SetSelected(!component.IsSelected());
    } else if (modifiers.isShiftDown()) {
        DeselectAll();
        const int clicked = IndexOf(&component);
        const int anchor = IndexOf(lastClicked_);
        if (anchor < 0) {
            component.SetSelected(true);
        } else {
            for (int i = std::min(anchor, clicked); i <= std::max(anchor, clicked); ++i)
                SelectIndex(i);
        }
    } else if (!(component.IsSelected() && modifiers.isRightButtonDown())) {
        DeselectAll();
        component.SetSelected(true);
    }
    // Shift clicks move the anchor too: click 2, Shift-click 5 selects 2 to 5, then Shift-click 3
    // selects 3 to 5.
    lastClicked_ = &component;
    // Sent even when the selection is unchanged. The clicked cell must outlive this pass, as the
    // next one still passes it on.
    listeners_.Call([](ZelThumbnailsPanelListener& listener) { listener.ThumbnailsSelectionChanged(); });
    listeners_.Call([&component, &event](ZelThumbnailsPanelListener& listener) {
        listener.ThumbnailClicked(component, event);
    });
}

int ZelThumbnailsPanel::IndexOf(const ZelThumbnailViewComp* thumbnail) const
{
    if (thumbnail == nullptr)
        return -1;
    for (size_t i = 0; i < thumbnails_.size(); ++i)
        if (thumbnails_[i].get() == thumbnail)
            return static_cast<int>(i);
    return -1;
}
