/*
 * Keeps the process-wide list of live containers and passes notifications to them. Construction
 * appends an entry and destruction erases it; the Notify methods differ only in the handler they
 * give to Deliver. Deliver walks a snapshot of the list but checks each entry against the live
 * list just before its call, since an earlier handler may have changed it.
 */
#include "ui/browser/ZelItemContainer.h"

#include "ui/browser/ZelItem.h"

#include <algorithm>
#include <cstdint>

namespace
{
// A container's place in the list. The serial tells a container created during a notification
// apart from a destroyed one that had the same address.
struct Registration
{
    ZelItemContainer* container;
    std::uint64_t serial;
};

std::vector<Registration>& Registrations()
{
    // Built on first use, which a container's constructor triggers at the latest, so the list
    // outlives even containers with static storage.
    static std::vector<Registration> registrations;
    return registrations;
}

bool IsRegistered(std::uint64_t serial)
{
    const std::vector<Registration>& registrations = Registrations();
    return std::any_of(registrations.begin(), registrations.end(),
                       [serial](const Registration& registration) { return registration.serial == serial; });
}

// Holds one reference to each item for as long as it lives.
class HeldItems
{
public:
    explicit HeldItems(const std::vector<ZelItem*>& items) : items_(items) { ZelItem::RetainAll(items_); }
    ~HeldItems() { ZelItem::ReleaseAll(items_); }

    HeldItems(const HeldItems&) = delete;
    HeldItems& operator=(const HeldItems&) = delete;

    const std::vector<ZelItem*>& Get() const { return items_; }

private:
    // A copy of its own, so the release meets exactly the pointers that were retained even if a
    // handler changes the caller's vector.
    const std::vector<ZelItem*> items_;
};

void Deliver(const std::vector<ZelItem*>& items, void (ZelItemContainer::*handler)(const std::vector<ZelItem*>&))
{
    const std::vector<Registration> pass = Registrations();
    const HeldItems held(items);
    for (const Registration& registration : pass) {
        // Suppose the pass holds serials 0, 1 and 2, and handler 0 destroys container 1 while a
        // new container takes its address with serial 3: serial 1 is no longer found, so the stale
        // pointer is not used.
        if (IsRegistered(registration.serial))
            (registration.container->*handler)(held.Get());
    }
}
} // namespace

ZelItemContainer::ZelItemContainer()
{
    static std::uint64_t nextSerial = 0;
    Registrations().push_back({this, nextSerial++});
}

ZelItemContainer::~ZelItemContainer()
{
    std::vector<Registration>& registrations = Registrations();
    const auto own = std::find_if(registrations.begin(), registrations.end(),
                                  [this](const Registration& registration) { return registration.container == this; });
    if (own != registrations.end())
        registrations.erase(own);
}

void ZelItemContainer::NotifyItemsAdded(const std::vector<ZelItem*>& items)
{
    Deliver(items, &ZelItemContainer::ItemsAdded);
}

void ZelItemContainer::NotifyItemsRemoved(const std::vector<ZelItem*>& items)
{
    Deliver(items, &ZelItemContainer::ItemsRemoved);
}

void ZelItemContainer::NotifyItemsChanged(const std::vector<ZelItem*>& items)
{
    Deliver(items, &ZelItemContainer::ItemsChanged);
}
