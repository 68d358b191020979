#pragma once
// The mixin of every view that wants to hear about created, deleted and modified server items.

#include <vector>

class ZelItem;

/**
    A container registers itself in a process-wide list, in order of construction, and leaves it
    when destroyed. The item update manager tells every registered container which items the
    server created (added), deleted (removed) and modified (changed).

    A notification works on a copy of the list and holds one reference to every item for the whole
    pass, so a handler may drop its own references to the items, destroy other containers and
    create new ones: a container destroyed earlier in the pass is skipped and one created during
    the pass is not called. Main thread only. Not copyable.
*/
class ZelItemContainer
{
public:
    virtual ~ZelItemContainer();

    ZelItemContainer(const ZelItemContainer&) = delete;
    ZelItemContainer& operator=(const ZelItemContainer&) = delete;

    virtual void ItemsChanged(const std::vector<ZelItem*>& items) = 0;
    virtual void ItemsAdded(const std::vector<ZelItem*>& items) = 0;
    virtual void ItemsRemoved(const std::vector<ZelItem*>& items) = 0;

    // Deliver one notification to every registered container, in registration order.
    static void NotifyItemsAdded(const std::vector<ZelItem*>& items);
    static void NotifyItemsRemoved(const std::vector<ZelItem*>& items);
    static void NotifyItemsChanged(const std::vector<ZelItem*>& items);

protected:
    ZelItemContainer();
};
