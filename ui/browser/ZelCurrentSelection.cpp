/*
 * Holds the current item list and the one before it, and shifts them on each real change before
 * telling the listeners. Clicks pass through to the same listeners without touching the lists.
 */
#include "ui/browser/ZelCurrentSelection.h"

#include "ui/browser/ZelItem.h"

#include <utility>

ZelCurrentSelection& ZelCurrentSelection::GetInstance()
{
    static ZelCurrentSelection instance;
    return instance;
}

ZelCurrentSelection::ZelCurrentSelection() = default;

ZelCurrentSelection::~ZelCurrentSelection() = default;

void ZelCurrentSelection::SetSelection(const std::vector<ZelItem*>& items)
{
    if (locked_ || items == current_)
        return;
    // Retained before anything is released, so that an item only the older lists still hold
    // survives being selected again.
    ZelItem::RetainAll(items);
    // After selecting A, then B, selecting C releases A here, and B becomes the previous list.
    ZelItem::ReleaseAll(previous_);
    // The current list's references move along with it, so its counts stay as they are.
    previous_ = std::move(current_);
    current_ = items;
    listeners_.Call([this](ZelCurrentSelectionListener& listener) { listener.CurrentSelectionChanged(current_); });
}

const std::vector<ZelItem*>& ZelCurrentSelection::GetSelection() const
{
    return current_;
}

void ZelCurrentSelection::ItemClicked(ZelItem* item, int modifierFlags)
{
    listeners_.Call([item, modifierFlags](ZelCurrentSelectionListener& listener) {
        listener.CurrentSelectionItemClicked(item, modifierFlags);
    });
}

void ZelCurrentSelection::SetLocked(bool locked)
{
    locked_ = locked;
}

bool ZelCurrentSelection::IsLocked() const
{
    return locked_;
}

void ZelCurrentSelection::AddListener(ZelCurrentSelectionListener* listener)
{
    listeners_.Add(listener);
}

void ZelCurrentSelection::RemoveListener(ZelCurrentSelectionListener* listener)
{
    listeners_.Remove(listener);
}

void ZelCurrentSelection::Clear()
{
    listeners_.Clear();
    const std::vector<ZelItem*> current = std::exchange(current_, {});
    // Both lists are emptied before anything is released, so code that runs while an item goes
    // away finds an empty selection and no pointers to released items.
    const std::vector<ZelItem*> previous = std::exchange(previous_, {});
    ZelItem::ReleaseAll(current);
    ZelItem::ReleaseAll(previous);
}
