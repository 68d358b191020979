/*
 * Keeps a mutex-guarded map from (kind, id) to raw item pointers. Look-ups take the caller's
 * reference while the lock is still held.
 */
#include "ui/browser/ZelCacheItems.h"

#include "ui/browser/ZelItem.h"

ZelCacheItems& ZelCacheItems::GetInstance()
{
    static ZelCacheItems* const instance = new ZelCacheItems;
    return *instance;
}

ZelCacheItems::~ZelCacheItems() = default;

ZelItem* ZelCacheItems::Find(int id, int kind)
{
    return FindByKey({kind, id});
}

ZelItem* ZelCacheItems::FindByKey(const Key& key)
{
    std::lock_guard lock(mutex_);
    const auto found = items_.find(key);
    // An entry can outlast its item's last reference until Remove runs; such an item counts as not
    // found.
    if (found == items_.end() || !found->second->RetainIfAlive())
        return nullptr;
    return found->second;
}

void ZelCacheItems::Add(ZelItem* item)
{
    std::lock_guard lock(mutex_);
    // The item remembers its key, so Remove looks in the same place it was stored.
    item->cacheKey_ = {item->GetKind(), item->GetId()};
    items_[item->cacheKey_] = item;
}

void ZelCacheItems::Remove(ZelItem* item)
{
    std::lock_guard lock(mutex_);
    const auto found = items_.find(item->cacheKey_);
    if (found != items_.end() && found->second == item)
        items_.erase(found);
}

std::size_t ZelCacheItems::GetSize()
{
    std::lock_guard lock(mutex_);
    return items_.size();
}
