#pragma once
// Told by an items view about the selection and double-clicks in its lists.

class ZelItem;

/** Listener of ZelItemsView; called synchronously on the message thread. Not owned by the view. */
class ZelItemsViewListener
{
public:
    virtual ~ZelItemsViewListener();

    /** The one selected item of a list, or null for none, several or no tabs any more. */
    virtual void ItemSelected(ZelItem* item) = 0;
    /** Does nothing by default. */
    virtual void ItemDoubleClicked(ZelItem* item);
};
