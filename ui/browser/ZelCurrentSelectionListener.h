#pragma once
// Told by the current selection about new selections and clicks on items.

#include <vector>

class ZelItem;

/** Listener of ZelCurrentSelection; called synchronously on the main thread. Both notifications do
    nothing by default. */
class ZelCurrentSelectionListener
{
public:
    virtual ~ZelCurrentSelectionListener();

    /** The selection changed; the items are the new current list (held by the selection). */
    virtual void CurrentSelectionChanged(const std::vector<ZelItem*>& items);
    /** A list told the selection about a click on the item (may be null) with the event's raw
        modifier flags (juce::ModifierKeys::getRawFlags). */
    virtual void CurrentSelectionItemClicked(ZelItem* item, int modifierFlags);
};
