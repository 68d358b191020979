#pragma once
// Told by an items list about selection changes and double-clicks.

class ZelItem;

/** Listener of VyItemsList; called synchronously on the message thread. Both notifications do
    nothing by default. Not owned by the list. */
class VyItemsListListener
{
public:
    virtual ~VyItemsListListener();

    /** The one selected item, or null for none or several. */
    virtual void SelectionChanged(ZelItem* item);
    virtual void ItemDoubleClicked(ZelItem* item);
};
