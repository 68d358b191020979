#pragma once
// The process-wide index of live items by (kind, id).

#include <map>
#include <mutex>
#include <utility>

class ZelItem;

/**
    Says which live item stands for a (kind, id). Holds no reference: an item enters through the
    item factory and leaves when its last reference goes. Every operation holds the cache's mutex
    for one map operation. The one instance is made on first use and never destroyed, so that
    holders destroyed at process exit can still release into it.
*/
class ZelCacheItems
{
public:
    // (kind, id)
    using Key = std::pair<int, int>;

    static ZelCacheItems& GetInstance();

    // The live item of (kind, id) with one reference added for the caller; null when there is none.
    ZelItem* Find(int id, int kind);
    ZelItem* FindByKey(const Key& key);
    // Stores the item under its (kind, id), replacing that key's entry.
    void Add(ZelItem* item);
    // Erases the item's entry when it is the item's own; another item's entry stays.
    void Remove(ZelItem* item);
    // Number of entries (diagnostics and tests).
    std::size_t GetSize();

    ZelCacheItems() = default;
    virtual ~ZelCacheItems();
    ZelCacheItems(const ZelCacheItems&) = delete;
    ZelCacheItems& operator=(const ZelCacheItems&) = delete;

private:
    std::mutex mutex_;
    std::map<Key, ZelItem*> items_;
};
