#pragma once
// The only way to hold an item's busy flag: claimed on construction, given back on destruction.

#include "ui/browser/ZelItem.h"

/**
    Tries the item's busy flag once (ZelItem::TryLock) and, when it got it, unlocks it when the
    claim ends. The item must outlive the claim. Not copyable.
*/
class ZelItemBusyClaim
{
public:
    explicit ZelItemBusyClaim(ZelItem& item) : item_(item), held_(item.TryLock()) {}
    ~ZelItemBusyClaim()
    {
        if (held_)
            item_.Unlock();
    }
    ZelItemBusyClaim(const ZelItemBusyClaim&) = delete;
    ZelItemBusyClaim& operator=(const ZelItemBusyClaim&) = delete;

    // Whether the flag was free and is now held by this claim.
    bool IsHeld() const { return held_; }

private:
    ZelItem& item_;
    bool held_;
};
